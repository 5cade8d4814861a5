// The bell trigger's timers and what the window shows of the trigger and of the player: the stop
// control, its caption and the status line.
#include "shell/atomic_clock_page.h"
#include "shell/main_window.h"
#include "shell/stop_bar.h"
#include "shell/welcome_window.h"

#include <QLabel>
#include <QTimer>

namespace tintora {

void MainWindow::clockTick() {
    clockPage_->refreshSystemTime();
}

void MainWindow::showWelcome() {
    welcomeTimer_->stop();
    WelcomeWindow welcome(this);
    welcome.exec();
    refreshBellList();
    refreshSchedule();
}

void MainWindow::checkBells() {
    bellCheckTimer_->stop();
    preciseCheckTimer_->stop();
    // The tick always switches its timer back on, whatever happens while it fires.
    struct SwitchBackOn {
        MainWindow& window;
        ~SwitchBackOn() {
            window.bellCheckTimer_->start();
            window.armPreciseCheck();
        }
    } switchBackOn{*this};
    sleepWatch_->check();
    trigger_.tick();
}

void MainWindow::armPreciseCheck() {
    if (!bellCheckTimer_->isActive()) {
        return;
    }
    const std::optional<std::int64_t> wait = trigger_.millisUntilFirstDue();
    if (!wait || *wait > bellCheckTimer_->remainingTime()) {
        preciseCheckTimer_->stop();
        return;
    }
    preciseCheckTimer_->start(static_cast<int>(std::max<std::int64_t>(0, *wait)));
}

// ---- What the player and the trigger show ------------------------------------------------------

void MainWindow::stopControlChanged(bool shown, bool enabled) {
    stopBar_->showStopControl(shown, enabled);
}

void MainWindow::captionChanged(const std::string& caption) {
    stopBar_->setCaption(caption);
}

void MainWindow::problemShown(const std::string& text) {
    StatusPanel2->setText(QString::fromStdString(text));
}

void MainWindow::statusLineChanged(const std::string& text) {
    stopBar_->setCaption(text);
}

void MainWindow::scheduleRebuilt() {
    refreshSchedule();
}

} // namespace tintora
