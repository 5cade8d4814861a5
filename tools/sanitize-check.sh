#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the core and clock tests with AddressSanitizer and UndefinedBehaviorSanitizer in their own
# build folder and runs them once; any report fails the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${TINTORA_SANITIZE_BUILD_DIR:-$top/build-asan}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$top" -B "$build" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Debug \
    -DTINTORA_SANITIZE=ON -DTINTORA_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target core_tests trigger_tests clock_tests
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for dir in tests/core tests/clock; do
    ctest --test-dir "$build/$dir" --output-on-failure --timeout 300 -j "$(nproc)"
done
