// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's "open" action for a web address, a file or a folder
#pragma once

#include <QString>

namespace tintora {

// The desktop's "open" action for a web address, a file or a folder.
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // False when the desktop reports that it cannot open it.
    virtual bool openUrl(const QString& address) = 0;
    // A local file or folder; false when it does not exist or cannot be opened.
    virtual bool openPath(const QString& path) = 0;
};

// Through QDesktopServices.
class SystemDesktopOpener final : public DesktopOpener {
public:
    bool openUrl(const QString& address) override;
    bool openPath(const QString& path) override;
};

} // namespace tintora
