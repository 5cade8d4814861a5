// SPDX-License-Identifier: GPL-3.0-or-later
// Showing, hiding and ending the main window: the first show, the hidden start, the tray's
// restore, the close query, Exit and termination signals. The end of a session reaches the
// program as Qt's quit (closing the visible windows, then ending the loop); a session save or a
// cancelled logout asks nothing of it, so the bells go on.
#include "shell/atomic_clock_page.h"
#include "shell/main_window.h"
#include "shell/message_boxes.h"
#include "shell/window_placement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <malloc.h>

namespace tintora {
namespace {

// After a hidden start or a hide: give freed memory back to the system.
void TrimWorkingSet() {
    malloc_trim(0);
}

} // namespace

// ---- Showing, hiding and ending ---------------------------------------------------------------

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    const bool onScreen = !testAttribute(Qt::WA_DontShowOnScreen);
    if (onScreen) {
        shownOnScreen_ = true;
    }
    // The welcome is for the user's first look at the window: the off-screen show of a hidden
    // start does not count, and the window is placed by the time it is really shown.
    if (ctx_.FirstRun && onScreen) {
        ctx_.FirstRun = false;
        welcomeTimer_->start();
    }
    runtime_->startChecks();
    // After the trigger runs, and only when the window really reaches the screen.
    if (notices_.pending() && !testAttribute(Qt::WA_DontShowOnScreen)) {
        QTimer::singleShot(0, this, [this] { showStartupMessages(); });
    }
}

void MainWindow::addStartupMessage(const std::string& text) {
    notices_.add(text);
    markTrayForStartupMessages();
}

void MainWindow::showStartupMessages() {
    notices_.show([this](const std::vector<std::string>& texts) {
        if (recordedMessages_ != nullptr) {
            for (const std::string& text : texts) {
                recordedMessages_->warning(text);
            }
        } else {
            showWithoutWaiting(this, texts);
        }
    });
    markTrayForStartupMessages();
}

void MainWindow::markTrayForStartupMessages() {
    if (TrayIcon == nullptr) {
        return;
    }
    if (!notices_.pending()) {
        TrayIcon->setIcon(windowIcon());
        TrayIcon->setToolTip(QStringLiteral("Tintora"));
        return;
    }
    TrayIcon->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    TrayIcon->setToolTip(
        QStringLiteral("Tintora: %1 start-up message(s); open the window to read them")
            .arg(notices_.count()));
}

void MainWindow::startHidden() {
    ctx_.ShownCount = 0;
    hiddenStartTimer_->start();
}

void MainWindow::finishHiddenStart() {
    hiddenStartTimer_->stop();
    // Shown once without ever reaching the screen: the show handler starts the trigger, then the
    // window goes back into hiding.
    setAttribute(Qt::WA_DontShowOnScreen, true);
    showNormal();
    if (ctx_.ShownCount == 0) {
        TrimWorkingSet();
    }
    hide();
    setAttribute(Qt::WA_DontShowOnScreen, false);
}

void MainWindow::showRestored() {
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::showFromTray() {
    showRestored();
    ctx_.ShownCount += 1;
}

void MainWindow::restoreRequested() {
    if (ctx_.Exiting) {
        return;
    }
    if (isVisible()) {
        ctx_.ShownCount += 1;
    }
    showRestored();
}

void MainWindow::closeRequested() {
    if (ctx_.Exiting) {
        return;
    }
    ctx_.AllowClose = true;
    // A box open during start-up runs its own loop, which no quit reaches before the main loop
    // runs: it is answered as if closed.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) {
            dialog->reject();
        }
    }
    close();
}

void MainWindow::recordCloseAndSave() {
    if (!shownOnScreen_) {
        return; // never seen since it was placed: what was loaded stays stored as it was
    }
    WindowState state = WindowState::Normal;
    if (isMinimized()) {
        state = WindowState::Minimised;
    } else if (isMaximized()) {
        state = WindowState::Maximised;
    }
    const QRect frame = frameGeometry();
    const WindowBounds bounds{frame.left(), frame.top(), width(), height()};
    if (RecordWindowClose(ctx_.settings, state, bounds)) {
        SaveSettings(ctx_.settings, *ctx_.userRegistry);
    }
}

void MainWindow::hideToTray() {
    ctx_.ShownCount -= 1;
    hide();
    if (ctx_.ShownCount == 0) {
        TrimWorkingSet();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (ctx_.Exiting) {
        event->accept(); // Exit has recorded what it records; the quit closes the windows
        return;
    }
    recordCloseAndSave();
    if (!ctx_.AllowClose) {
        event->ignore();
        hideToTray();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

void MainWindow::exitProgram() {
    ctx_.Exiting = true;
    if (shownOnScreen_) {
        const QRect frame = frameGeometry();
        RecordWindowExit(ctx_.settings, WindowBounds{frame.left(), frame.top(), width(), height()});
        SaveSettings(ctx_.settings, *ctx_.userRegistry);
    }
    QCoreApplication::quit();
}

} // namespace tintora
