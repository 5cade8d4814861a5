// The bell trigger's timers and the window's side of the trigger and of the player: the stop
// control, the status line and the hand-over.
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
    AlarmCheck->stop();
    AlarmPrecise->stop();
    // The tick always switches its timer back on, whatever happens while it fires.
    struct SwitchBackOn {
        TfrmMain& window;
        ~SwitchBackOn() {
            window.AlarmCheck->start();
            window.armPreciseCheck();
        }
    } switchBackOn{*this};
    if (ringerDuty_.beforeCheck()) {
        log_.WriteLog("Bells ring from this window now");
        showRinger();
    }
    handedOverThisCheck_ = 0;
    trigger_.tick();
}

void TfrmMain::showRinger() {
    StatusPanel1->setText(ringerDuty_.ringing()
                              ? QString()
                              : QStringLiteral("Bells ring from the background service"));
}

void TfrmMain::armPreciseCheck() {
    if (!AlarmCheck->isActive()) {
        return;
    }
    const std::optional<std::int64_t> wait = trigger_.millisUntilFirstDue();
    if (!wait || *wait > AlarmCheck->remainingTime()) {
        AlarmPrecise->stop();
        return;
    }
    AlarmPrecise->start(static_cast<int>(std::max<std::int64_t>(0, *wait)));
}

// ---- The bell display and the trigger's view ---------------------------------------------------

void TfrmMain::setMediaPlayer1Buttons(sound::PlayerButtons buttons) {
    MediaPlayer1->setEnabled(buttons == sound::PlayerButtons::StopOnly);
}

void TfrmMain::setMediaPlayer1Visible(bool visible) {
    MediaPlayer1->setVisible(visible);
}

void TfrmMain::setLabel12Left(int left) {
    Label12->move(left, Label12->y());
}

void TfrmMain::setLabel12Caption(const std::string& caption) {
    Label12->setText(QString::fromStdString(caption));
}

void TfrmMain::setStatusPanel2(const std::string& text) {
    StatusPanel2->setText(QString::fromStdString(text));
}

bool TfrmMain::bellActive() const {
    // isHidden, not isVisible: the stop control counts as shown while the window is hidden.
    return !MediaPlayer1->isHidden();
}

void TfrmMain::showStatus(const std::string& text) {
    Label12->setText(QString::fromStdString(text));
}

void TfrmMain::handOver(std::int32_t bellNumber) {
    // The trigger hands the due entries over in schedule order, before it rebuilds.
    const TDateTime moment =
        ctx_.tables.AlarmSched[static_cast<std::size_t>(++handedOverThisCheck_)].altime;
    if (!ringerDuty_.claim(moment)) {
        return; // the background service rings it
    }
    scalarm_ = bellNumber;
    setLabel12Left(42);
    Label12->setText(QStringLiteral("Press button to stop active bell"));
    MediaPlayer1->show();
    bool DoDefault = false;
    player_->MediaPlayer1Click(sound::MediaButton::btPlay,
                               ctx_.tables.Alarms[static_cast<std::size_t>(bellNumber)].mu,
                               DoDefault);
}

void TfrmMain::handOverFailed(std::int32_t, const std::string& reason) {
    log_.WriteLog("Error playing sound: " + reason);
}

void TfrmMain::scheduleRebuilt() {
    LoadEvents();
}

void TfrmMain::prepare(std::int32_t bellNumber) {
    if (!ringerDuty_.ringing()) {
        return;
    }
    player_->prepare(ctx_.tables.Alarms[static_cast<std::size_t>(bellNumber)].mu);
}

} // namespace tintora
