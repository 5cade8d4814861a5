// SPDX-License-Identifier: GPL-3.0-or-later
// Two ringers of one bell file on a shared fake clock: whenever the ringer ends, each bell is
// rung once, by one of them, and late by less than two seconds.
#include "core/bell_trigger.h"
#include "core/schedule_test_support.h"
#include "runtime/guarded_ringer.h"
#include "runtime/ringer_duty.h"
#include "shell_fixture.h"
#include "support/fake_clock.h"
#include "support/recording_log.h"
#include "support/recording_ringer.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace tintora::test {
namespace {

// One process: its tables, trigger, duty and player, the trigger ringing through the duty. Its
// player notes in `rung`, which outlives the process, who rang which moment and how late.
class Ringer {
public:
    Ringer(const std::string& bellFile, RingerRole role, const BellTables& bells,
           const Clock& clock, std::map<std::int64_t, std::vector<std::string>>& rung)
        : tables_(bells)
        , scheduleClock_(clock)
        , player_(clock)
        , duty_(bellFile, role, role == RingerRole::Service ? 1 : 2, tables_, clock, scheduleClock_)
        , guarded_(player_, duty_)
        , trigger_(tables_, clock, scheduleClock_, guarded_, log_, true) {
        player_.onRing = [name = std::string(ringerRoleName(role)), &clock,
                          &rung](const RingingBell& bell) {
            rung[toMillis(bell.moment)].push_back(
                name + "@" + std::to_string(toMillis(clock.now()) - toMillis(bell.moment)));
        };
        BuildSchedule(tables_, scheduleClock_);
        duty_.start();
    }

    void check() {
        duty_.beforeCheck();
        trigger_.tick();
    }
    bool ringing() const { return duty_.ringing(); }

private:
    RecordingLog log_;
    BellTables tables_;
    ScheduleClock scheduleClock_;
    RecordingRinger player_;
    RingerDuty duty_;
    GuardedRinger guarded_;
    BellTrigger trigger_;
};

TEST(RingerDutyTest, EveryBellRingsOnceAcrossHandOversInBothDirections) {
    // When the first ringer ends, relative to a bell's moment, and the phases of the two
    // processes' one-second checks.
    const struct {
        int endOffsetMs;
        int servicePhaseMs;
        int windowPhaseMs;
    } cases[] = {
        {-1500, 0, 500}, {-250, 0, 500}, {0, 0, 500}, {250, 0, 500}, {250, 500, 0},
        {750, 0, 500},   {999, 0, 999},  {1, 999, 0}, {-1, 0, 0},    {600, 250, 750},
    };
    const TDateTime start = at(2025, 1, 15, 7, 59, 0);
    const BellTables bells = tablesWith({minutes(1, encodeDate(2025, 1, 1), encodeTime(0, 0, 0))});
    for (const auto& c : cases) {
        SCOPED_TRACE("end " + std::to_string(c.endOffsetMs) + " ms, phases " +
                     std::to_string(c.servicePhaseMs) + "/" + std::to_string(c.windowPhaseMs));
        TempFolder dir;
        ScopedRuntimeDir runtime;
        const std::string bellFile = dir / "tnfile.ini";
        FakeClock clock(start);
        std::map<std::int64_t, std::vector<std::string>> rung;
        auto service = std::make_unique<Ringer>(bellFile, RingerRole::Service, bells, clock, rung);
        auto window = std::make_unique<Ringer>(bellFile, RingerRole::Window, bells, clock, rung);
        ASSERT_TRUE(service->ringing());
        ASSERT_FALSE(window->ringing());

        // The service ends near 08:00:00; a new service starts 20 s later and takes over when
        // the window ends near 08:01:00.
        const std::int64_t t0 = toMillis(start);
        const std::int64_t serviceEnds = toMillis(at(2025, 1, 15, 8)) + c.endOffsetMs;
        const std::int64_t serviceAgain = serviceEnds + 20'000;
        const std::int64_t windowEnds = toMillis(at(2025, 1, 15, 8, 1)) + c.endOffsetMs;
        for (std::int64_t now = t0; now <= t0 + 250'000; ++now) {
            clock.set(fromMillis(now));
            if (service && now == serviceEnds) {
                service.reset();
            }
            if (!service && now == serviceAgain) {
                service =
                    std::make_unique<Ringer>(bellFile, RingerRole::Service, bells, clock, rung);
            }
            if (window && now == windowEnds) {
                window.reset();
            }
            if (service && (now - t0) % 1000 == c.servicePhaseMs) {
                service->check();
            }
            if (window && (now - t0) % 1000 == c.windowPhaseMs) {
                window->check();
            }
        }

        // 07:59, the start-up moment, is not due; 08:00 to 08:03 each ring once.
        ASSERT_EQ(rung.size(), 4u);
        for (const auto& [moment, ringers] : rung) {
            ASSERT_EQ(ringers.size(), 1u) << fromMillis(moment);
            const std::string& who = ringers.front();
            const int late = std::stoi(who.substr(who.find('@') + 1));
            EXPECT_GE(late, 0) << who;
            EXPECT_LT(late, 2000) << who;
        }
    }
}

TEST(RingerDutyTest, AReloadJustAfterABellFellDueStillRingsIt) {
    TempFolder dir;
    ScopedRuntimeDir runtime;
    FakeClock clock(at(2025, 1, 15, 7, 59, 59));
    std::map<std::int64_t, std::vector<std::string>> rung;
    const BellTables bells = tablesWith({daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0))});
    BellTables tables = bells;
    ScheduleClock scheduleClock(clock);
    RingerDuty duty(dir / "tnfile.ini", RingerRole::Service, 1, tables, clock, scheduleClock);
    ASSERT_TRUE(duty.start());
    BuildSchedule(tables, scheduleClock);
    ASSERT_TRUE(duty.claim(tables.AlarmSched[1].altime)); // 08:00 of the 15th rings

    // The file changes at 08:00:00.5 the next day, before the check reaches 08:00.
    clock.set(at(2025, 1, 16, 8) + 500.0 / MillisPerDay);
    tables = bells;
    duty.rebuildAfterReload();
    ASSERT_GE(tables.SchedCount, 1);
    EXPECT_EQ(iso(tables.AlarmSched[1].altime), "2025-01-16 08:00:00");

    // Right after the last fired bell, the reload does not bring it back.
    clock.set(at(2025, 1, 16, 8) + 900.0 / MillisPerDay);
    ASSERT_TRUE(duty.claim(tables.AlarmSched[1].altime));
    tables = bells;
    duty.rebuildAfterReload();
    EXPECT_EQ(iso(tables.AlarmSched[1].altime), "2025-01-17 08:00:00");
}

} // namespace
} // namespace tintora::test
