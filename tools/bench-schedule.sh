#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times BuildSchedule at 10 to 10,000 mixed bells with 20 exceptions, and with exceptions that
# refuse most candidates. Uses build/ (or $TINTORA_BUILD_DIR).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${TINTORA_BUILD_DIR:-$top/build}
cmake --build "$build" --target schedule_builder_bench
"$build/bench/core/schedule_builder_bench" --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true "$@"
