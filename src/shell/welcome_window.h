// SPDX-License-Identifier: GPL-3.0-or-later
// The first-run welcome window
#pragma once

#include <QDialog>

namespace tintora {

// The first-run welcome: a banner, an introduction, how to begin, and OK.
class WelcomeWindow final : public QDialog {
    Q_OBJECT
public:
    explicit WelcomeWindow(QWidget* mainWindow);
};

} // namespace tintora
