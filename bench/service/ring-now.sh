#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures ring now through the background service on a private PulseAudio and a private
# PipeWire. Uses build/ (or $TINTORA_BUILD_DIR); RING_NOW_BENCH_ROUNDS sets the requests (>= 30).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${TINTORA_BUILD_DIR:-$top/build}
cmake --build "$build" --target ring_now_bench
for server in pulseaudio pipewire; do
    TINTORA_SOUND_SERVER=$server "$build/bench/service/ring_now_bench"
done
