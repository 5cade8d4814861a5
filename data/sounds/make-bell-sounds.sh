#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Synthesises the bell sounds shipped with Tintora into the folder given, as WAV and MP3.
set -euo pipefail
out=$1
mkdir -p "$out"
synth() { sox -q -n -r 44100 -c 1 -b 16 "$@"; }
# An electric school bell: two inharmonic partials, hammered 18 times a second.
synth "$out/school-bell.wav" synth 3 sine 1250 sine 2550 synth 3 sine amod 18 70 \
    fade q 0.01 3 0.3 vol 0.6
# A four-note chime.
synth "$out/chime.wav" synth 1.1 pluck E5 : synth 1.1 pluck C5 : synth 1.1 pluck D5 : \
    synth 2 pluck G4
# A buzzer: two detuned square waves.
synth "$out/buzzer.wav" synth 2 square 220 square 223 vol 0.3 fade q 0.02 2 0.05
for f in school-bell chime buzzer; do
    sox -q "$out/$f.wav" -C 128 "$out/$f.mp3"
done
