#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs the zone onset benchmark (private sound server, snapserver and two snapclients).
# Uses build/ (or $TINTORA_BUILD_DIR); see bench/zones/zone_onset_bench.cpp for its variables.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${TINTORA_BUILD_DIR:-$top/build}
cmake --build "$build" --target zone_onset_bench
"$build/bench/zones/zone_onset_bench"
