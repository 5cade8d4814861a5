#!/usr/bin/env bash
# Builds the bell file reader's fuzzer with clang in its own build folder and runs it for about
# a minute; exits non-zero when it finds a crash, a leak, a time-out or runaway memory.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${TINTORA_FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=${TINTORA_FUZZ_SECONDS:-60}

CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTINTORA_BUILD_FUZZERS=ON -DTINTORA_BUILD_TESTS=OFF -DTINTORA_BUILD_BENCHMARKS=OFF \
    -DTINTORA_WERROR=OFF >/dev/null
cmake --build "$build" --target bell_file_fuzzer

# New inputs go to a scratch corpus; the test files are the seeds.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cd "$build"
./fuzz/bell_file_fuzzer -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=1024 \
    -timeout=10 -dict="$top/fuzz/bell_file.dict" -print_final_stats=1 \
    "$corpus" "$top/tests/cli/data"
