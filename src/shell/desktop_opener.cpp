// SPDX-License-Identifier: GPL-3.0-or-later
// Opens web addresses, files and folders through QDesktopServices
#include "shell/desktop_opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace tintora {

bool SystemDesktopOpener::openUrl(const QString& address) {
    return QDesktopServices::openUrl(QUrl(address));
}

bool SystemDesktopOpener::openPath(const QString& path) {
    // The desktop's handler starts asynchronously and cannot report a missing file itself.
    if (!QFileInfo::exists(path)) {
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace tintora
