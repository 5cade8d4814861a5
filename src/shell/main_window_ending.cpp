// Showing, hiding and ending the main window: the first show, the hidden start, the tray's
// restore, the close query, Exit, termination signals and the end of the session.
#include "shell/atomic_clock_page.h"
#include "shell/main_window.h"
#include "shell/message_boxes.h"
#include "shell/window_placement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QSessionManager>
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

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (ctx_.FirstRun) {
        ctx_.FirstRun = false;
        Timer2->start();
    }
    if (!AlarmCheck->isActive()) {
        AlarmCheck->start();
        armPreciseCheck();
    }
    // After the trigger runs, and only when the window really reaches the screen.
    if (notices_.pending() && !testAttribute(Qt::WA_DontShowOnScreen)) {
        QTimer::singleShot(0, this, [this] { showStartupMessages(); });
    }
}

void TfrmMain::addStartupMessage(const std::string& text) {
    notices_.add(text);
    markTrayForStartupMessages();
}

void TfrmMain::showStartupMessages() {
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

void TfrmMain::markTrayForStartupMessages() {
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

void TfrmMain::startHidden() {
    ctx_.ShownCount = 0;
    STFix->start();
}

void TfrmMain::STFixTimer() {
    STFix->stop();
    // Shown once without ever reaching the screen: the show handler starts the trigger (and a
    // first run's welcome window), then the window goes back into hiding.
    setAttribute(Qt::WA_DontShowOnScreen, true);
    showNormal();
    if (ctx_.ShownCount == 0) {
        TrimWorkingSet();
    }
    hide();
    setAttribute(Qt::WA_DontShowOnScreen, false);
}

void TfrmMain::showRestored() {
    if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    show();
    raise();
    activateWindow();
}

void TfrmMain::Details1Click() {
    showRestored();
    ctx_.ShownCount += 1;
}

void TfrmMain::RestoreRequested() {
    if (ctx_.Exiting) {
        return;
    }
    if (isVisible()) {
        ctx_.ShownCount += 1;
    }
    showRestored();
}

void TfrmMain::CloseRequested() {
    if (ctx_.Exiting) {
        return;
    }
    ctx_.AllowClose = true;
    close();
}

void TfrmMain::recordCloseAndSave() {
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

void TfrmMain::hideToTray() {
    ctx_.ShownCount -= 1;
    hide();
    if (ctx_.ShownCount == 0) {
        TrimWorkingSet();
    }
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    recordCloseAndSave();
    if (!ctx_.AllowClose) {
        event->ignore();
        hideToTray();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

void TfrmMain::Exit1Click() {
    ctx_.Exiting = true;
    const QRect frame = frameGeometry();
    RecordWindowExit(ctx_.settings, WindowBounds{frame.left(), frame.top(), width(), height()});
    SaveSettings(ctx_.settings, *ctx_.userRegistry);
    QCoreApplication::quit();
}

void TfrmMain::QueryEndSession() {
    if (isVisible()) {
        close(); // AllowClose is still false: records the placement and hides
    } else {
        recordCloseAndSave();
    }
    ctx_.AllowClose = true;
    for (QTimer* timer : {Timer1, Timer2, AlarmCheck, AlarmPrecise}) {
        timer->stop();
    }
    clockPage_->stopSynchTimer();
}

void TfrmMain::commitDataRequest(QSessionManager& manager) {
    QueryEndSession();
    manager.release();
}

} // namespace tintora
