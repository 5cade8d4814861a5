#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the sound engine's onset (scheduled starts, starts as soon as possible, the first start
# of a process) and its memory after 100 plays, on a private PulseAudio and a private PipeWire.
# Uses build/ (or $TINTORA_BUILD_DIR); ENGINE_BENCH_STARTS sets the starts per kind (at least 30),
# ENGINE_BENCH_VERBOSE=1 prints every start.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${TINTORA_BUILD_DIR:-$top/build}
cmake --build "$build" --target engine_onset_bench
for server in pulseaudio pipewire; do
    TINTORA_SOUND_SERVER=$server "$build/bench/sound/engine_onset_bench"
done
