#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the delay from a bell's start request to its first audible sample at the sink for each
# sound path (cold, warm and prepared) and the memory the player adds, on a private PulseAudio
# server with null sinks. Uses build/ (or $TINTORA_BUILD_DIR). Extra arguments go to the benchmark.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${TINTORA_BUILD_DIR:-$top/build}
cmake --build "$build" --target sound_latency_bench
"$build/bench/sound/sound_latency_bench" "$@"
