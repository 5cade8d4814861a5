// SPDX-License-Identifier: GPL-3.0-or-later
// When the bell trigger checks: every second, and on the exact moment of a bell due sooner.
#include "runtime/trigger_checks.h"

#include <algorithm>

namespace tintora {

TriggerChecks::TriggerChecks(BellTrigger& trigger, RingerDuty& duty, QTimer& everySecond,
                             QTimer& precise, QObject* parent)
    : QObject(parent)
    , trigger_(trigger)
    , duty_(duty)
    , everySecond_(everySecond)
    , precise_(precise) {}

void TriggerChecks::check() {
    // Both timers stop so neither fires during the check. The guard's destructor restarts the
    // one-second timer from now and re-aims the single shot, even if tick() throws.
    everySecond_.stop();
    precise_.stop();
    struct SwitchBackOn {
        TriggerChecks& checks;
        ~SwitchBackOn() {
            checks.everySecond_.start();
            checks.armPrecise();
        }
    } switchBackOn{*this};
    // The take-over comes before tick(), so this same check fires what fell due since the previous
    // ringer's last bell.
    if (duty_.beforeCheck()) {
        emit tookOver();
    }
    trigger_.tick();
}

void TriggerChecks::armPrecise() {
    // Not running, as during a check, whose guard re-aims afterwards.
    if (!everySecond_.isActive()) {
        return;
    }
    const std::optional<std::int64_t> wait = trigger_.millisUntilFirstDue();
    // A bell due after the next regular check is left to that check. For example, with 1000 ms
    // remaining, a wait of 350 ms gives a 350 ms shot, and an overdue, negative wait gives 0.
    if (!wait || *wait > everySecond_.remainingTime()) {
        precise_.stop();
        return;
    }
    precise_.start(static_cast<int>(std::max<std::int64_t>(0, *wait)));
}

} // namespace tintora
