// SPDX-License-Identifier: GPL-3.0-or-later
// When the bell trigger checks: every second, and on the exact moment of a bell due sooner.
#pragma once

#include "core/bell_trigger.h"
#include "runtime/ringer_duty.h"

#include <QObject>
#include <QTimer>

namespace tintora {

// Drives one process's bell trigger with two timers its owner made: `everySecond` (1000 ms,
// restarted after each check) and `precise` (a single shot on the first entry's moment when it
// falls due before the next second). Before each check the ringer duty may take the ringing
// over from a process that has ended.
class TriggerChecks final : public QObject {
    Q_OBJECT
public:
    TriggerChecks(BellTrigger& trigger, RingerDuty& duty, QTimer& everySecond, QTimer& precise,
                  QObject* parent = nullptr);

    // One check now. Its timer is switched back on afterwards, whatever happens in it.
    void check();
    // The schedule changed: aims the single shot anew (only while the checks run).
    void armPrecise();

signals:
    // This process has just taken the ringing over; the check that follows runs next.
    void tookOver();

private:
    BellTrigger& trigger_;
    RingerDuty& duty_;
    QTimer& everySecond_;
    QTimer& precise_;
};

} // namespace tintora
