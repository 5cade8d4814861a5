#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the systemd user unit with systemd-analyze, pointed at the built program. Any complaint
# fails, also those systemd-analyze only warns about (an unknown key or value is ignored).
# Usage: verify-service-unit.sh UNIT.in PROGRAM
set -euo pipefail
unit_in=$1 program=$2
command -v systemd-analyze >/dev/null || { echo "systemd-analyze is missing (package systemd)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
# The unit names the installed program; here it is the one just built.
sed "s|@CMAKE_INSTALL_FULL_BINDIR@/tintora-service|$program|" "$unit_in" >"$work/tintora.service"
grep -q "^ExecStart=$program$" "$work/tintora.service"
out=$(XDG_RUNTIME_DIR=$work/run systemd-analyze --user verify --man=no "$work/tintora.service" 2>&1) || {
    echo "$out" >&2; exit 1; }
[ -z "$out" ] || { echo "$out" >&2; exit 1; }
echo "tintora.service verified"
