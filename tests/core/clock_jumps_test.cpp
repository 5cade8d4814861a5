// SPDX-License-Identifier: GPL-3.0-or-later
// A sleep and a clock step told apart from ordinary time passing.
#include "core/clock_jumps.h"

#include <gtest/gtest.h>

namespace tintora {
namespace {

// The jump is how far the second or third reading moved beyond the first over the same interval.
// Sleeping an hour moves the second by 3'601'000 against 1000, a jump of 3'600'000. When both
// move, Resumed is reported with the second's excess: 61'000 - 1000 = 60'000. Equal moves, even
// late ones, are no jump.
TEST(ClockJumpDetector, TellsSleepStepAndSteadyTimeApart) {
    const struct {
        const char* what;
        ClockReadings next; // after {1000, 1000, 1'700'000'000'000}
        ClockJump::Kind kind;
        std::int64_t millis;
    } cases[] = {
        {"one second passes", {2000, 2000, 1'700'000'001'000}, ClockJump::Kind::None, 0},
        {"a late tick is no jump", {2900, 2900, 1'700'000'001'900}, ClockJump::Kind::None, 0},
        {"slept an hour",
         {2000, 3'602'000, 1'700'003'601'000},
         ClockJump::Kind::Resumed,
         3'600'000},
        {"set forward an hour",
         {2000, 2000, 1'700'003'601'000},
         ClockJump::Kind::Stepped,
         3'600'000},
        {"set back an hour", {2000, 2000, 1'699'996'401'000}, ClockJump::Kind::Stepped, -3'600'000},
        {"slept and set", {2000, 62'000, 1'700'003'601'000}, ClockJump::Kind::Resumed, 60'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClockJumpDetector detector;
        // The first reading only sets the baseline, so here it reports None.
        EXPECT_EQ(detector.observe({1000, 1000, 1'700'000'000'000}).kind, ClockJump::Kind::None);
        const ClockJump jump = detector.observe(c.next);
        EXPECT_EQ(jump.kind, c.kind);
        EXPECT_EQ(jump.millis, c.millis);
    }
}

TEST(ClockJumpDetector, ReadsTheSystemsClocksWithoutSeeingAJump) {
    ClockJumpDetector detector;
    detector.observe(ReadSystemClocks());
    EXPECT_EQ(detector.observe(ReadSystemClocks()).kind, ClockJump::Kind::None);
}

} // namespace
} // namespace tintora
