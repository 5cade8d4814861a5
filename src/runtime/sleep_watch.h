// SPDX-License-Identifier: GPL-3.0-or-later
// Notices the computer waking from suspend and the clock being set, so the bell checks re-arm.
#pragma once

#include "core/clock_jump_detector.h"

#include <QDBusConnection>
#include <QObject>
#include <functional>

namespace tintora {

// Listens for logind's PrepareForSleep on the given (system) bus when logind is there; in any
// case compares the system's clocks at every check(), which also catches a sleep that logind
// did not announce and a step of the clock. Each event is reported once.
class SleepWatch final : public QObject {
    Q_OBJECT
public:
    explicit SleepWatch(QDBusConnection bus,
                        std::function<ClockReadings()> readClocks = ReadSystemClocks,
                        QObject* parent = nullptr);

    // True when the PrepareForSleep signal is subscribed.
    bool listensToLogind() const { return listening_; }

    // Compares the clocks with the last check (call it about once a second).
    void check();

signals:
    void suspending();
    // After a resume; sleptMillis is 0 when the clocks did not show how long.
    void resumed(qint64 sleptMillis);
    // The real-time clock was set by this much (negative: back).
    void clockStepped(qint64 millis);

private slots:
    void prepareForSleep(bool start);

private:
    std::function<ClockReadings()> readClocks_;
    ClockJumpDetector detector_;
    bool listening_ = false;
};

} // namespace tintora
