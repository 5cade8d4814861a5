// SPDX-License-Identifier: GPL-3.0-or-later
// A ringer that records the bells it is asked to prepare and ring, and each stop
#pragma once

#include "core/bell_ringer.h"
#include "core/clock.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tintora::test {

// Stands in for the player: records every prepare, ring and stop and sounds nothing.
class RecordingRinger final : public BellRinger {
public:
    struct Prepared {
        RingingBell bell;
        TDateTime moment = 0;
    };
    struct Rung {
        RingingBell bell;
        TDateTime at = 0; // the clock's time when it was rung
    };

    explicit RecordingRinger(const Clock& clock)
        : clock_(clock) {}

    void prepare(const RingingBell& bell, TDateTime moment) override {
        prepared.push_back({bell, moment});
    }
    // Records the bell first, then runs `onRing`, which may throw as a failing player does.
    void ring(const RingingBell& bell) override {
        rung.push_back({bell, clock_.now()});
        if (onRing) {
            onRing(bell);
        }
    }
    void stop() override { ++stops; }
    bool bellActive() const override { return active; }
    void addListener(RingerListener&) override {}
    void removeListener(RingerListener&) override {}

    std::vector<std::int32_t> rungNumbers() const {
        std::vector<std::int32_t> numbers;
        for (const Rung& r : rung) {
            numbers.push_back(r.bell.number);
        }
        return numbers;
    }
    std::vector<std::int32_t> preparedNumbers() const {
        std::vector<std::int32_t> numbers;
        for (const Prepared& p : prepared) {
            numbers.push_back(p.bell.number);
        }
        return numbers;
    }

    bool active = false; // what bellActive() answers
    std::function<void(const RingingBell&)> onRing;
    std::vector<Prepared> prepared;
    std::vector<Rung> rung;
    int stops = 0;

private:
    const Clock& clock_;
};

} // namespace tintora::test
