// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: the installed HTML user guide, read inside the program
#pragma once

#include "shell/desktop_opener.h"

#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace tintora {

// The user guide in a window of its own, so that help needs neither a browser nor a desktop's
// file handler: its pages with their pictures, links between them, Back and Contents. Links to
// the web go to the desktop's browser.
class HelpWindow final : public QWidget {
    Q_OBJECT
public:
    // `contents` is the guide's index.html, which must exist.
    HelpWindow(const QString& contents, DesktopOpener& opener, QWidget* mainWindow);

    // Shows the contents page again and brings the window forward.
    void showContents();

private:
    void followLink(const QUrl& link);

    DesktopOpener& opener_;
    QUrl contents_;
    QTextBrowser* browser_ = nullptr;
    QToolButton* back_ = nullptr;
};

} // namespace tintora
