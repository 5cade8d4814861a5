#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzzers of the bell file reader and the calendar reader with clang in their own
# build folder and runs each for about a minute; exits non-zero when one finds a crash, a leak, a
# time-out or runaway memory.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${TINTORA_FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=${TINTORA_FUZZ_SECONDS:-60}

CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTINTORA_BUILD_FUZZERS=ON -DTINTORA_BUILD_TESTS=OFF -DTINTORA_BUILD_BENCHMARKS=OFF \
    -DTINTORA_WERROR=OFF >/dev/null
cmake --build "$build" --target bell_file_fuzzer calendar_fuzzer

# New inputs go to scratch corpora; the test files are the seeds.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
mkdir "$corpus/bell_file" "$corpus/calendar"
cd "$build"
./fuzz/bell_file_fuzzer -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=1024 \
    -timeout=10 -dict="$top/fuzz/bell_file.dict" -print_final_stats=1 \
    "$corpus/bell_file" "$top/tests/cli/data"
./fuzz/calendar_fuzzer -max_total_time="$seconds" -max_len=16384 -rss_limit_mb=1024 \
    -timeout=10 -print_final_stats=1 "$corpus/calendar" "$top/tests/cli/data" \
    "$top/tests/calendar/data"
