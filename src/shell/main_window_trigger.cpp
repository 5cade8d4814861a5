// SPDX-License-Identifier: GPL-3.0-or-later
// What the window shows of the bell runtime: who rings, the stop control, its caption and the
// status line.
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
    runtime_->checkNow();
}

void MainWindow::showRinger() {
    const std::string& problem = runtime_->ringerProblem();
    if (runtime_->ringing()) {
        ringerPanel_->setText(QString());
    } else if (!problem.empty()) {
        ringerPanel_->setText(QStringLiteral("Bells do not ring from this window"));
    } else {
        ringerPanel_->setText(QStringLiteral("Bells ring from the background service"));
    }
    // The whole reason does not fit the panel.
    ringerPanel_->setToolTip(QString::fromStdString(problem));
}

// ---- What the player and the trigger show ------------------------------------------------------

void MainWindow::stopControlChanged(bool shown, bool enabled) {
    stopBar_->showStopControl(shown, enabled);
}

void MainWindow::captionChanged(const std::string& caption) {
    stopBar_->setCaption(caption);
}

void MainWindow::problemShown(const std::string& text) {
    problemPanel_->setText(QString::fromStdString(text));
}

void MainWindow::statusLineChanged(const std::string& text) {
    stopBar_->setCaption(text);
}

void MainWindow::scheduleRebuilt() {
    refreshSchedule();
}

} // namespace tintora
