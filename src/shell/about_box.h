// SPDX-License-Identifier: GPL-3.0-or-later
// The "About Tintora" dialog, and placing fixed-size dialogs over the main window
#pragma once

#include "core/messages.h"
#include "shell/desktop_opener.h"

#include <QDialog>

class QLabel;

namespace tintora {

// Places a fixed-size dialog over the main window when it is created.
void placeOverMainWindow(QWidget* dialog, const QWidget* mainWindow);

// "About Tintora": product name, version, build, the product's web address and OK.
class AboutBox final : public QDialog {
    Q_OBJECT
public:
    AboutBox(QWidget* mainWindow, DesktopOpener& opener, Messages& messages);

    // The web address label was clicked.
    void openProductPage();

private:
    DesktopOpener& opener_;
    Messages& messages_;
};

} // namespace tintora
