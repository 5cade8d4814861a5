// SPDX-License-Identifier: GPL-3.0-or-later
// The ringer a process's bell trigger rings through: the player, while this process rings.
#pragma once

#include "core/bell_ringer.h"
#include "runtime/ringer_duty.h"

namespace tintora {

// Passes a due bell on to the player only when the ringer duty claims it, that is while this
// process holds the ringer lock; otherwise the bell is another process's and nothing happens
// here. Everything else goes to the player as it is.
class GuardedRinger final : public BellRinger {
public:
    GuardedRinger(BellRinger& player, RingerDuty& duty)
        : player_(player)
        , duty_(duty) {}

    void prepare(const RingingBell& bell, TDateTime moment) override {
        if (duty_.ringing()) {
            player_.prepare(bell, moment);
        }
    }
    void ring(const RingingBell& bell) override {
        if (duty_.claim(bell.moment)) {
            player_.ring(bell);
        }
    }
    void stop() override { player_.stop(); }
    bool bellActive() const override { return player_.bellActive(); }
    void addListener(RingerListener& listener) override { player_.addListener(listener); }
    void removeListener(RingerListener& listener) override { player_.removeListener(listener); }

private:
    BellRinger& player_;
    RingerDuty& duty_;
};

} // namespace tintora
