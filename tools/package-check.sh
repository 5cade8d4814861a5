#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package and its debug symbols package, runs Debian's and freedesktop's
# validators on them (any lintian error or warning, desktop entry error or metainfo issue above
# "info" fails), installs the package with apt, checks that the installed programs work from their
# installed paths, and removes the package again. Needs root (CI runs as root).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${TINTORA_BUILD_DIR:-$top/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Up to date first: CPack packs whatever the build folder holds.
cmake --build "$build" >/dev/null
(cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null)
deb=$(ls "$work"/pkg/tintora_*.deb)
ddeb=$(ls "$work"/pkg/tintora-dbgsym_*.ddeb)
echo "package: $(basename "$deb"), debug symbols: $(basename "$ddeb")"
dpkg-deb --field "$deb" Depends

count() { grep -c -E "$1" "$2" || true; }

# The three programs' symbols are in the symbols package, by build id.
dpkg-deb --contents "$ddeb" >"$work/dbgsym-contents.txt"
symbols=$(count '/usr/lib/debug/\.build-id/.*\.debug$' "$work/dbgsym-contents.txt")
[ "$symbols" = 3 ] || { echo "expected 3 debug symbol files in the symbols package, found $symbols" >&2; exit 1; }

# lintian, on both packages (it reads a .ddeb only under a .deb name). There are no overrides: one
# would need its reason on the line above it, in an overrides file the package installs.
cp "$ddeb" "$work/dbgsym.deb"
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" "$work/dbgsym.deb" \
    | tee "$work/lintian.txt"
echo "lintian: $(count '^E: ' "$work/lintian.txt") errors, $(count '^W: ' "$work/lintian.txt") warnings," \
     "$(count '^I: ' "$work/lintian.txt") infos"

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" "$work/dbgsym.deb" >/dev/null
trap 'DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tintora tintora-dbgsym >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
# Every installed file matches its package's checksums.
dpkg --verify tintora tintora-dbgsym

for f in /usr/bin/tintora /usr/bin/tintora-service /usr/bin/tintora-cli /usr/share/applications/org.tintora.Tintora.desktop \
         /usr/share/metainfo/org.tintora.Tintora.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/org.tintora.Tintora.svg \
         /usr/share/icons/hicolor/48x48/apps/org.tintora.Tintora.png \
         /usr/share/tintora/sounds/school-bell.wav /usr/share/tintora/sounds/chime.mp3 \
         /usr/share/tintora/emergency/lockdown.wav \
         /usr/share/tintora/web/page.html /usr/share/tintora/web/style.css \
         /usr/share/man/man1/tintora.1.gz /usr/share/man/man1/tintora-cli.1.gz \
         /usr/share/man/man1/tintora-service.1.gz \
         /usr/lib/systemd/user/tintora.service; do
    [ -e "$f" ] || { echo "missing after install: $f" >&2; exit 1; }
done
/usr/bin/tintora-cli --version
# The service and the command line run with nobody's display: no windowing libraries.
for program in /usr/bin/tintora-service /usr/bin/tintora-cli; do
    if readelf -d "$program" | grep -E 'NEEDED.*libQt6(Widgets|Gui)'; then
        echo "$program links a windowing library" >&2
        exit 1
    fi
done
run=$(mktemp -d)
XDG_RUNTIME_DIR=$run systemd-analyze --user verify /usr/lib/systemd/user/tintora.service
rm -rf "$run" # verify leaves its own runtime files there

printf '[Alarm Info]\r\nVersion=1.10\r\nallowWake=1\r\ngExCnt=0\r\nAlarm Count=1\r\n[Alarm 1]\r\nAlName=Morning\r\nenabled=0\r\nAlType=0\r\nAlTime=08:00:00AM\r\nAlStartDate=1/1/2025\r\nAlEndType=1\r\nAlXTimes=0\r\nAlEndDate=12/30/1899\r\nAlEndTime=12:00:00AM\r\nAlWeekdaynum=0\r\nAlWeekdays=\r\nAlMDay=0\r\nAlDayCount=0\r\nAlXMin=0\r\nAlXHours=0\r\nAlXDays=1\r\nAlXYears=0\r\nAlXWeeks=0\r\nAlMType=0\r\nAlMonthdaynum=0\r\nAlMonthDays=\r\nAlMWeekdaynum=0\r\nAlMWeekdays=\r\nAlMWeekDWNum=0\r\nAlMWeekDW=\r\n[Alarm Days]\r\n[Music Settings]\r\nwavfile=/usr/share/tintora/sounds/school-bell.wav\r\nwavtype=0\r\nreptimes=0\r\n' >"$work/tnfile.ini"
got=$(/usr/bin/tintora-cli schedule --file "$work/tnfile.ini" --now 2025-01-15T07:00:00 --count 2)
want=$(printf '1\t1/15/2025  8:00:00AM\tMorning\n2\t1/16/2025  8:00:00AM\tMorning')
if [ "$got" != "$want" ]; then
    printf 'installed tintora-cli schedule printed:\n%s\nexpected:\n%s\n' "$got" "$want" >&2
    exit 1
fi
# The desktop entry: errors and warnings fail (desktop-file-validate exits 0 on warnings).
desktop-file-validate /usr/share/applications/org.tintora.Tintora.desktop | tee "$work/desktop.txt"
if grep -q -E ': (error|warning): ' "$work/desktop.txt"; then
    echo "desktop-file-validate: the desktop entry has errors or warnings" >&2
    exit 1
fi
echo "desktop-file-validate: no errors, no warnings"
# The metainfo: infos and pedantic remarks pass; warnings and errors fail.
appstreamcli validate --pedantic --no-net /usr/share/metainfo/org.tintora.Tintora.metainfo.xml \
    | tee "$work/appstream.txt"
if grep -q -E '^(E|W): ' "$work/appstream.txt"; then
    echo "appstreamcli: the metainfo has issues above \"info\"" >&2
    exit 1
fi
# The guide that Help, Contents opens, with its pictures, where the program looks for it.
for f in /usr/share/doc/tintora/html/index.html /usr/share/doc/tintora/html/main-window-schedule.png \
         /usr/share/doc/tintora/copyright /usr/share/doc/tintora/changelog.gz; do
    [ -s "$f" ] || { echo "missing after install: $f" >&2; exit 1; }
done
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tintora tintora-dbgsym >/dev/null
[ ! -e /usr/bin/tintora-cli ] || { echo "tintora-cli still installed after removal" >&2; exit 1; }
echo "package installs, runs and uninstalls cleanly"
