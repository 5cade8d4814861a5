#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages that building, running and testing Tintora need, when any is
# missing. Runs apt-get as root, through sudo otherwise.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ clang clang-format pkg-config
    # libFuzzer and the sanitizers for the fuzz smoke run (only recommended by clang)
    libclang-rt-14-dev
    qt6-base-dev qt6-svg-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # iCalendar files: holidays imported, bells exported; ICU names the zones of Outlook's
    # Windows zone names
    libical-dev libicu-dev
    # the sound engine: decoding (WAV, and MP3 through mpg123) and the sound server's own API
    libsndfile1-dev libpulse-dev
    # the window on a display, or offscreen in the tests
    qt6-qpa-plugins
    # test fixtures: private sound server, NTP server, display, sound files
    pulseaudio pulseaudio-utils sox libsox-fmt-mp3 chrony xvfb x11-utils openbox
    pipewire pipewire-pulse wireplumber dbus-daemon
    # the control interface read as a desktop tool reads it (gdbus introspect and call)
    libglib2.0-bin
    # a process's own clock set forward in the clock-step tests (the machine's is never touched)
    faketime
    dbus-x11 at-spi2-core xdotool imagemagick trayer lame python3
    # the user guide's HTML, built from docs/
    python3-markdown
    # the Debian package's checks: Debian's, freedesktop's and AppStream's validators
    lintian desktop-file-utils appstream
    # calendars written by a real calendar library in the import tests, and the independent
    # reading of the calendar fixtures (recurrences by python3-dateutil)
    python3-icalendar python3-dateutil
    # systemd-analyze checks the background service's user unit
    systemd
    # the web page: HTTPS served by Qt HttpServer, Argon2id password hashes and session tokens
    # from libsodium, its own certificate made by the openssl command
    qt6-httpserver-dev libsodium-dev openssl
    # the web page's end-to-end test: Debian's chromium driven headless through chromedriver
    chromium chromium-driver python3-selenium
    # zones of network speakers: a bell converted to a stream's sample format (libsamplerate);
    # the zone tests and benchmark run a private Snapcast server and its clients
    libsamplerate0-dev snapserver snapclient
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo=()
[ "$(id -u)" = 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
