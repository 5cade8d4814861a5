#!/usr/bin/env bash
# Builds the Debian package, installs it with apt, checks that the installed programs work from
# their installed paths, and removes the package again. Needs root (CI runs as root).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${TINTORA_BUILD_DIR:-$top/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null)
deb=$(ls "$work"/pkg/tintora_*.deb)
echo "package: $(basename "$deb")"
dpkg-deb --field "$deb" Depends

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
trap 'DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tintora >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

for f in /usr/bin/tintora /usr/bin/tintora-cli /usr/share/applications/org.tintora.Tintora.desktop \
         /usr/share/metainfo/org.tintora.Tintora.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/org.tintora.Tintora.svg \
         /usr/share/icons/hicolor/48x48/apps/org.tintora.Tintora.png \
         /usr/share/tintora/sounds/school-bell.wav /usr/share/tintora/sounds/chime.mp3 \
         /usr/share/man/man1/tintora.1.gz /usr/share/man/man1/tintora-cli.1.gz \
         /usr/lib/systemd/user/tintora.service; do
    [ -e "$f" ] || { echo "missing after install: $f" >&2; exit 1; }
done
/usr/bin/tintora-cli --version
run=$(mktemp -d)
XDG_RUNTIME_DIR=$run systemd-analyze --user verify /usr/lib/systemd/user/tintora.service
rmdir "$run"

printf '[Alarm Info]\r\nVersion=1.10\r\nallowWake=1\r\ngExCnt=0\r\nAlarm Count=1\r\n[Alarm 1]\r\nAlName=Morning\r\nenabled=0\r\nAlType=0\r\nAlTime=08:00:00AM\r\nAlStartDate=1/1/2025\r\nAlEndType=1\r\nAlXTimes=0\r\nAlEndDate=12/30/1899\r\nAlEndTime=12:00:00AM\r\nAlWeekdaynum=0\r\nAlWeekdays=\r\nAlMDay=0\r\nAlDayCount=0\r\nAlXMin=0\r\nAlXHours=0\r\nAlXDays=1\r\nAlXYears=0\r\nAlXWeeks=0\r\nAlMType=0\r\nAlMonthdaynum=0\r\nAlMonthDays=\r\nAlMWeekdaynum=0\r\nAlMWeekdays=\r\nAlMWeekDWNum=0\r\nAlMWeekDW=\r\n[Alarm Days]\r\n[Music Settings]\r\nwavfile=/usr/share/tintora/sounds/school-bell.wav\r\nwavtype=0\r\nreptimes=0\r\n' >"$work/tnfile.ini"
got=$(/usr/bin/tintora-cli schedule --file "$work/tnfile.ini" --now 2025-01-15T07:00:00 --count 2)
want=$(printf '1\t1/15/2025  8:00:00AM\tMorning\n2\t1/16/2025  8:00:00AM\tMorning')
if [ "$got" != "$want" ]; then
    printf 'installed tintora-cli schedule printed:\n%s\nexpected:\n%s\n' "$got" "$want" >&2
    exit 1
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net /usr/share/metainfo/org.tintora.Tintora.metainfo.xml
fi
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tintora >/dev/null
[ ! -e /usr/bin/tintora-cli ] || { echo "tintora-cli still installed after removal" >&2; exit 1; }
echo "package installs, runs and uninstalls cleanly"
