#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of the main window's three pages, the About box and the first-run welcome window,
# taken from the built program on a private headless display, into docs/; then the pictures of
# the Holidays/Exceptions dialog, its wizard and a calendar import's preview, drawn offscreen.
#   tools/screenshots.sh [BUILD_DIR]      (default: $TINTORA_BUILD_DIR or build/)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${TINTORA_BUILD_DIR:-$top/build}}
program=$build/bin/tintora
sandbox=$top/tests/fixtures/gui-sandbox
[ -x "$program" ] || { echo "no program at $program: build first" >&2; exit 1; }

work=$(mktemp -d)
eval "$("$sandbox" start --tray)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    "$sandbox" stop || true
    rm -rf "$work"
}
trap cleanup EXIT

# Starts the program with a folder of its own ($1); prints its process id.
start_program() {
    local dir=$1
    mkdir -p "$dir/app" "$dir/config" "$dir/run"
    chmod 700 "$dir/run"
    TINTORA_APPDIR="$dir/app/" XDG_CONFIG_HOME="$dir/config" XDG_CONFIG_DIRS="$dir/etc" \
        XDG_DATA_HOME="$dir/data" XDG_RUNTIME_DIR="$dir/run" "$program" >"$dir/out.log" 2>&1 &
    echo $!
}

# The first visible window of process $1 whose role (object name) is $2.
window_of() {
    local id
    for _ in $(seq 100); do
        for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
            if xprop -id "$id" WM_WINDOW_ROLE 2>/dev/null | grep -q "\"$2\""; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    echo "no window $2 of process $1" >&2
    return 1
}

shot() { sleep 0.5; import -window "$1" "$top/docs/$2"; echo "docs/$2"; }

# One weekday bell: name, time, end type (0 once, 1 forever, 3 until a date), sound.
bell() {
    cat <<INI
[Alarm $1]
AlName=$2
enabled=0
AlType=1
AlTime=$3
AlStartDate=1/6/2025
AlEndType=$4
AlXTimes=0
AlEndDate=6/27/2025
AlEndTime=12:00:00AM
AlWeekdaynum=5
AlWeekdays=2,3,4,5,6
AlMDay=0
AlDayCount=0
AlXMin=0
AlXHours=0
AlXDays=0
AlXYears=0
AlXWeeks=1
AlMType=0
AlMonthdaynum=0
AlMonthDays=
AlMWeekdaynum=0
AlMWeekdays=
AlMWeekDWNum=0
AlMWeekDW=
[Alarm Days]
[Music Settings]
wavfile=/usr/share/sounds/school-bell.wav
wavtype=0
reptimes=0
INI
}

mkdir -p "$work/bells/app"
{
    printf '[Alarm Info]\nVersion=1.10\nallowWake=1\ngExCnt=0\nAlarm Count=5\n'
    bell 1 "First Period" 08:30:00AM 1
    bell 2 "Second Period" 09:20:00AM 1
    bell 3 "Lunch" 12:00:00PM 3
    bell 4 "Last Period" 02:40:00PM 1
    bell 5 "Fire Drill" 10:15:00AM 0
} | sed 's/$/\r/' >"$work/bells/app/tnfile.ini"
touch "$work/bells/app/allog.txt"

pid=$(start_program "$work/bells")
pids+=("$pid")
main=$(window_of "$pid" frmMain)
xdotool windowsize "$main" 640 480
xdotool windowmove "$main" 40 40
sleep 1
shot "$main" main-window-bell-list.png
# The navigation bar's items, by their place in the bar.
xdotool mousemove --window "$main" 40 175 click 1
shot "$main" main-window-schedule.png
xdotool mousemove --window "$main" 40 250 click 1
shot "$main" main-window-atomic-clock.png
xdotool mousemove --window "$main" 40 100 click 1
xdotool key --window "$main" alt+h Up Return
about=$(window_of "$pid" frmAbout)
shot "$about" about-box.png
kill "$pid"

pid=$(start_program "$work/first")
pids+=("$pid")
welcome=$(window_of "$pid" frmStartFirst)
shot "$welcome" welcome-window.png

holidays=$build/tests/editors/holidays_screenshots
[ -x "$holidays" ] || cmake --build "$build" --target holidays_screenshots >/dev/null
QT_QPA_PLATFORM=offscreen "$holidays" "$top/docs"
