// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's answer to a resume from suspend and to a step of the clock.
#include "shell/main_window.h"

#include <QDBusConnection>
#include <QTimer>

namespace tintora {

void TfrmMain::watchForSleepAndClockSteps() {
    sleepWatch_ = new SleepWatch(QDBusConnection::systemBus(), ReadSystemClocks, this);
    // Queued: a check may be the one that noticed the jump.
    const auto checkNow = [this] { QTimer::singleShot(0, this, [this] { AlarmCheckTimer(); }); };
    connect(sleepWatch_, &SleepWatch::suspending, this,
            [this] { log_.WriteLog("The computer is going to sleep"); });
    connect(sleepWatch_, &SleepWatch::resumed, this, [this, checkNow](qint64 sleptMillis) {
        log_.WriteLog(sleptMillis > 0
                          ? "Resumed after sleeping " + std::to_string(sleptMillis / 1000) + " s"
                          : std::string("Resumed from sleep"));
        checkNow();
    });
    connect(sleepWatch_, &SleepWatch::clockStepped, this, [this, checkNow](qint64 millis) {
        log_.WriteLog("The clock was set " + std::string(millis > 0 ? "forward" : "back") + " by " +
                      std::to_string((millis > 0 ? millis : -millis) / 1000) + " s");
        checkNow();
    });
}

} // namespace tintora
