#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times reading and writing a bell file of 10,000 bells and 100 exceptions, then measures the
# peak memory of reading it once in a fresh process. Uses build/ (or $TINTORA_BUILD_DIR).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${TINTORA_BUILD_DIR:-$top/build}
cmake --build "$build" --target bell_file_bench
bench="$build/bench/core/bell_file_bench"

"$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

sample=$(mktemp --suffix=.ini)
trap 'rm -f "$sample"' EXIT
"$bench" --write-sample "$sample"
echo "sample file: $(stat -c %s "$sample") bytes"
"$bench" --read-peak "$sample"
