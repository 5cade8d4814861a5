#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Synthesises the emergency tones shipped with Tintora into the folder given: three patterns
# that cannot be taken for a bell or for each other. Each file is one cycle; the player repeats it.
set -euo pipefail
out=$1
mkdir -p "$out"
synth() { sox -q -n -r 44100 -c 1 -b 16 "$@"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Lockdown: a fast high-low warble, four times a second.
synth "$work/warble.wav" synth 0.125 sine 960 vol 0.6 : synth 0.125 sine 720 vol 0.6
sox -q "$work/warble.wav" "$out/lockdown.wav" repeat 11
# Evacuation: the three-pulse pattern of fire alarms (0.5 s on, 0.5 s off, three times, then
# 1.5 s off).
synth "$out/evacuation.wav" synth 0.5 sine 950 vol 0.6 fade q 0.01 0.5 0.01 : synth 0.5 sine 0 vol 0 \
    : synth 0.5 sine 950 vol 0.6 fade q 0.01 0.5 0.01 : synth 0.5 sine 0 vol 0 \
    : synth 0.5 sine 950 vol 0.6 fade q 0.01 0.5 0.01 : synth 1.5 sine 0 vol 0
# All clear: a slow rising two-note call and a pause.
synth "$out/all-clear.wav" synth 1 sine 523 vol 0.5 fade q 0.05 1 0.1 \
    : synth 1.5 sine 784 vol 0.5 fade q 0.05 1.5 0.3 : synth 1 sine 0 vol 0
