// The bell trigger's timers and what the window shows of the trigger and of the player: the stop
// control, its caption and the status line.
#include "shell/atomic_clock_page.h"
#include "shell/main_window.h"
#include "shell/welcome_window.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace tintora {

void TfrmMain::Timer1Timer() {
    clockPage_->refreshSystemTime();
}

void TfrmMain::Timer2Timer() {
    Timer2->stop();
    TfrmStartFirst welcome(this);
    welcome.exec();
    LoadList();
    LoadEvents();
}

void TfrmMain::AlarmCheckTimer() {
    sleepWatch_->check();
    checks_->check();
}

void TfrmMain::showRinger() {
    StatusPanel1->setText(ringerDuty_.ringing()
                              ? QString()
                              : QStringLiteral("Bells ring from the background service"));
}

void TfrmMain::armPreciseCheck() {
    checks_->armPrecise();
}

// ---- What the player and the trigger show ------------------------------------------------------

void TfrmMain::stopControlChanged(bool shown, bool enabled) {
    MediaPlayer1->setVisible(shown);
    MediaPlayer1->setEnabled(enabled);
    // The caption moves right of the stop control while it shows.
    Label12->move(shown ? 42 : 8, Label12->y());
}

void TfrmMain::captionChanged(const std::string& caption) {
    Label12->setText(QString::fromStdString(caption));
}

void TfrmMain::problemShown(const std::string& text) {
    StatusPanel2->setText(QString::fromStdString(text));
}

void TfrmMain::statusLineChanged(const std::string& text) {
    Label12->setText(QString::fromStdString(text));
}

void TfrmMain::scheduleRebuilt() {
    LoadEvents();
}

} // namespace tintora
