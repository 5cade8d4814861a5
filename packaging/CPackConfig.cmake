# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME tintora)
set(CPACK_PACKAGE_VENDOR "The Tintora developers")
set(CPACK_PACKAGE_CONTACT "${TINTORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Scheduled bells for schools, offices and PA systems")
# Debian shows the description as it stands: lines of at most 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Tintora rings scheduled bells: it keeps a list of bells with their recurrence,"
    "holidays and exceptions, shows the next bells and plays each bell's sound when"
    "it falls due, on the default or a dedicated sound card. It can set the"
    "computer's clock from an SNTP server.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Stripped programs in the package, their debug symbols in tintora-dbgsym (a .ddeb beside it).
# CPACK_STRIP_FILES must stay off: it strips before the symbols are split off.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/complete_dbgsym.cmake)
# The SVG icon engine and the platform plugins are loaded at run time, so shlibdeps cannot see
# them. The sound engine talks to the sound server itself. tintora-cli web enable runs the openssl
# command to make the web page's certificate.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-qpa-plugins, openssl")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse")
# Zones of network speakers ring through a Snapcast server (docs/zones.md).
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "snapserver")
include(CPack)
