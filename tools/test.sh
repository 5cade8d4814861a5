#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Tintora with its tests and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/deps.sh"
"$top/tools/build.sh"
build=${TINTORA_BUILD_DIR:-$top/build}
cd "$build"
ctest --output-on-failure --timeout 300 -j "$(nproc)"
