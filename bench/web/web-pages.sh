#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the web page: the Status and Bells pages for 1,000 bells (p95 over loopback) and the
# background service's idle CPU and memory with the web page off and on. Uses build/ (or
# $TINTORA_BUILD_DIR); WEB_BENCH_REQUESTS and WEB_BENCH_IDLE_SECONDS set the rounds.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${TINTORA_BUILD_DIR:-$top/build}
cmake --build "$build" --target tintora-service tintora-cli
TINTORA_SERVICE=$build/bin/tintora-service TINTORA_CLI=$build/bin/tintora-cli \
TINTORA_AUDIO_SANDBOX=$top/tests/fixtures/audio-sandbox \
    /usr/bin/python3 "$top/bench/web/web_bench.py"
