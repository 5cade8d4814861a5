// SPDX-License-Identifier: GPL-3.0-or-later
// The one priority rule between emergency tones, bells rung by hand, scheduled bells and Test Bell.
#include "runtime/priority_ringer.h"
#include "shell_fixture.h"
#include "support/fake_audio_backend.h"
#include "support/recording_log.h"

#include <gtest/gtest.h>

namespace tintora::test {
namespace {

using K = SoundKind;

// The fixture wires a PriorityRinger to a BellPlayer over fake audio driven by a fake event loop,
// with a log that records each line. The constructor writes loop.wav so the sound file exists.
class PriorityRule : public ::testing::Test {
protected:
    PriorityRule() { writeFile(dir / "loop.wav", "sound"); }

    // Every sound loops until stopped, so that the first still sounds when the second comes.
    RingingBell bell(std::int32_t number, const std::string& name) const {
        SndRec sound;
        sound.wavfile = dir / "loop.wav";
        sound.wavtype = SndTypes::RepeatM;
        return {number, sound, name};
    }
    // What the request says: "" (it sounds), its refusal, or the line that logs it missed.
    std::string request(K kind) {
        // Clearing the log first means the search below sees only the lines this request wrote.
        log.lines.clear();
        switch (kind) {
        case K::Emergency:
            ringer.startEmergency("lockdown", bell(0, ""), "a test");
            return "";
        case K::RingNow:
            return ringer.ringNow(bell(0, ""), "a test");
        // ring returns nothing, so a refused scheduled bell is found as a log line that starts
        // with "Missed scheduled event" (rfind from position 0 is a prefix test).
        case K::Scheduled:
            ringer.ring(bell(3, "Third"));
            for (const std::string& line : log.lines) {
                if (line.rfind("Missed scheduled event", 0) == 0) {
                    return line;
                }
            }
            return "";
        case K::TestBell:
            return ringer.testBell(bell(3, "Third"));
        }
        // This is reached only for a kind outside the four cases. "?" matches no expected outcome.
        return "?";
    }

    TempFolder dir;
    FakeEventLoop loop;
    FakeAudioBackend audio{loop};
    RecordingLog log;
    sound::BellPlayer player{audio, log};
    PriorityRinger ringer{player, log};
};

// All 16 ordered pairs of kinds are checked. An emergency is always accepted and yields only to
// another emergency. A bell rung by hand pre-empts scheduled bells and Test Bell. A scheduled bell
// replaces another or Test Bell but is missed under the two higher kinds. Test Bell starts only
// when another Test Bell or nothing is sounding.
TEST_F(PriorityRule, AHigherKindPreEmptsALowerOneIsRefusedOrMissedAndStopEndsEverything) {
    const std::string emergencyRefusal =
        "The emergency tone lockdown is sounding: only Stop or another emergency tone ends it";
    const struct {
        K first;
        K second;
        std::string outcome;
        K soundsAfter;
    } cases[] = {
        {K::Emergency, K::Emergency, "", K::Emergency},
        {K::Emergency, K::RingNow, emergencyRefusal, K::Emergency},
        {K::Emergency, K::Scheduled, "Missed scheduled event - Third: emergency tone sounding",
         K::Emergency},
        {K::Emergency, K::TestBell, "Test Bell waits until the emergency tone lockdown has ended",
         K::Emergency},
        {K::RingNow, K::Emergency, "", K::Emergency},
        {K::RingNow, K::RingNow, "", K::RingNow},
        {K::RingNow, K::Scheduled,
         "Missed scheduled event - Third: a bell rung by hand is sounding", K::RingNow},
        {K::RingNow, K::TestBell,
         "Test Bell waits until a bell rung by hand: " + dir / "loop.wav" + " has ended",
         K::RingNow},
        {K::Scheduled, K::Emergency, "", K::Emergency},
        {K::Scheduled, K::RingNow, "", K::RingNow},
        {K::Scheduled, K::Scheduled, "", K::Scheduled},
        {K::Scheduled, K::TestBell, "Test Bell waits until the bell Third has ended", K::Scheduled},
        {K::TestBell, K::Emergency, "", K::Emergency},
        {K::TestBell, K::RingNow, "", K::RingNow},
        {K::TestBell, K::Scheduled, "", K::Scheduled},
        {K::TestBell, K::TestBell, "", K::TestBell},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.first)) + " then " +
                     std::to_string(static_cast<int>(c.second)));
        // The first request must always sound; otherwise the second result would not test the
        // priority rule.
        ASSERT_EQ(request(c.first), "");
        EXPECT_EQ(request(c.second), c.outcome);
        EXPECT_EQ(ringer.sounding(), c.soundsAfter);
        // stopAll followed by 200 ms of the fake loop must leave nothing sounding and no
        // emergency. This also keeps each case from leaking into the next.
        ringer.stopAll("a test");
        loop.advance(200);
        EXPECT_EQ(ringer.sounding(), std::nullopt);
        EXPECT_FALSE(ringer.emergency());
    }
}

TEST_F(PriorityRule, AnEmergencyLastsUntilStoppedEvenWhenItsSoundFailsAndTheLogSaysWhoEndedIt) {
    ringer.startEmergency("evacuation", bell(0, ""), "tintora-cli (pid 7)");
    // The waveform fails after the emergency has started, yet a second later the emergency still
    // stands and still blocks a scheduled bell.
    audio.failWaveform("The sound server did not answer");
    loop.advance(1000);
    EXPECT_EQ(ringer.emergency(), "evacuation");
    log.lines.clear();
    ringer.ring(bell(3, "Third"));
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "Missed scheduled event - Third: emergency tone sounding"}));

    // stop() with no argument is logged as ended by the stop control. Afterwards a scheduled bell
    // sounds again.
    ringer.stop(); // the stop control
    EXPECT_EQ(log.lines.back(), "Emergency tone evacuation stopped by the stop control");
    EXPECT_FALSE(ringer.emergency());
    EXPECT_EQ(request(K::Scheduled), "");
}

// With reptimes 15 the tone is still an emergency after 14 000 ms but has ended by 15 500 ms, and
// the log says it ended after its set time.
TEST_F(PriorityRule, AToneWithASetTimeEndsTheEmergencyWhenItsTimeHasRunOut) {
    RingingBell tone = bell(0, "");
    tone.sound.reptimes = 15;
    ringer.startEmergency("all-clear", tone, "a test");
    loop.advance(14'000);
    EXPECT_EQ(ringer.emergency(), "all-clear");
    loop.advance(1'500);
    EXPECT_FALSE(ringer.emergency());
    EXPECT_EQ(log.lines.back(), "Emergency tone all-clear ended after its set time");
    EXPECT_EQ(request(K::Scheduled), "");
}

} // namespace
} // namespace tintora::test
