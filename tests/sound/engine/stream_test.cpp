// SPDX-License-Identifier: GPL-3.0-or-later
// The output stream on a real sound server: what reaches each null sink's monitor, for how long,
// when, and the reasons given when a sound cannot play.
#include "audio_sandbox.h"
#include "encoded_tones.h"
#include "sink_recorder.h"
#include "sound/engine/sound_server.h"
#include "sound/engine/sound_stream.h"

#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace tintora::sound {
namespace {

using namespace std::chrono_literals;
using test::SinkRecorder;
using test::SinkSound;

// Counts end reports and collects failure reasons. any() becomes true at the first report of
// either kind, which makes it the wait condition.
struct Reports {
    int ended = 0;
    std::vector<std::string> failures;
    bool any() const { return ended > 0 || !failures.empty(); }
};

SoundStream::Listener listenerFor(Reports& reports) {
    // Both callbacks capture reports by reference, so reports must outlive the stream. The end
    // callback comes first, then the failure callback.
    return {[&reports] { ++reports.ended; },
            [&reports](const std::string& reason) { reports.failures.push_back(reason); }};
}

std::shared_ptr<const DecodedSound> decoded(const std::string& path) {
    DecodeResult result = decodeSoundFile(path);
    if (const auto* reason = std::get_if<std::string>(&result)) {
        ADD_FAILURE() << *reason;
        // Returns an empty 48 kHz mono sound instead of null. The test then goes on and fails on
        // its own expectations instead of dereferencing null.
        return std::make_shared<DecodedSound>(DecodedSound{48000, 1, {}});
    }
    return std::get<std::shared_ptr<const DecodedSound>>(result);
}

// Index of the first audible 10 ms block, or -1.
int firstAudibleBlock(const SinkSound& sound) {
    const auto it = std::find(sound.audibleBlocks.begin(), sound.audibleBlocks.end(), true);
    return it == sound.audibleBlocks.end() ? -1
                                           : static_cast<int>(it - sound.audibleBlocks.begin());
}

// What the sink played, one character a 10 ms block, for failure messages.
std::string pattern(const SinkSound& sound) {
    std::string out;
    for (bool audible : sound.audibleBlocks) {
        out += audible ? '#' : '.';
    }
    return out;
}

// One SoundServer is shared by every stream of a test. The tones are kept in the fixture's
// temporary folder.
class SoundEngine : public testing::Test {
protected:
    // Plays `sound` from now on `sink` ("" for the default), heard at `monitored`'s monitor.
    SinkSound playAndHear(const std::shared_ptr<const DecodedSound>& sound, const std::string& sink,
                          const std::string& monitored, PlayLength length, Reports& reports) {
        // The recorder starts before the stream opens, so the sound's first samples are captured.
        SinkRecorder recorder(monitored);
        recorder.start();
        SoundStream stream(server_, sound, sink, listenerFor(reports));
        stream.startNow(length);
        // Waits up to 15 s, running the event loop, for either an end or a failure.
        EXPECT_TRUE(QTest::qWaitFor([&] { return reports.any(); }, 15000)) << "no report";
        EXPECT_TRUE(stream.playedAnySamples());
        return recorder.finish();
    }

    SoundServer server_;
    test::EncodedTones tones_;
};

TEST_F(SoundEngine, EveryEncodingPlaysOnceOnAChosenDeviceAndFillsItsRepetitionOnTheDefault) {
    for (const test::Encoding& encoding : test::everyEncoding()) {
        SCOPED_TRACE(encoding.name);
        // A 0.4 s tone, played once on bell_a and then repeated on the default device, which the
        // sandbox makes office.
        const auto sound = decoded(tones_.make(encoding, 0.4));

        Reports once;
        const SinkSound onceHeard =
            playAndHear(sound, "bell_a", "bell_a", PlayLength::once(), once);
        EXPECT_EQ(once.ended, 1);
        EXPECT_EQ(once.failures, std::vector<std::string>{});
        EXPECT_NEAR(onceHeard.audibleSeconds(), 0.4, 0.06);
        EXPECT_EQ(onceHeard.bursts(), 1) << pattern(onceHeard);

        // Shorter than its repetition time: played again and again without a gap, cut at 1 s.
        Reports repeated;
        const SinkSound repeatedHeard =
            playAndHear(sound, "", "office", PlayLength::repeatedFor(1s), repeated);
        EXPECT_EQ(repeated.ended, 1);
        // 0.4 s + 0.4 s + 0.2 s cut at 1 s. A single burst shows there was no silence between
        // repetitions.
        EXPECT_NEAR(repeatedHeard.audibleSeconds(), 1.0, 0.06);
        EXPECT_EQ(repeatedHeard.bursts(), 1) << pattern(repeatedHeard);
    }
}

TEST_F(SoundEngine, StreamOpenedAheadStartsOnTheMomentNotBefore) {
    // Entry 1 is the 16-bit stereo 44.1 kHz WAV.
    const auto sound = decoded(tones_.make(test::everyEncoding()[1], 0.3));
    SinkRecorder recorder("bell_b");
    recorder.start();
    QElapsedTimer sinceRecording;
    sinceRecording.start();
    Reports reports;
    SoundStream stream(server_, sound, "bell_b", listenerFor(reports));
    QTest::qWait(300); // opened ahead, playing silence
    const auto moment = SoundStream::Clock::now() + 700ms;
    // The moment is expressed as a time within the recording, measured from a timer started with
    // the recorder. For example, if 300 ms had passed, the sound is expected near block 100 (1000
    // ms), within 60 ms.
    const qint64 momentInRecordingMs = sinceRecording.elapsed() + 700;
    stream.startAt(moment, PlayLength::once());
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.any(); }, 5000));
    const SinkSound heard = recorder.finish();
    EXPECT_EQ(reports.ended, 1);
    EXPECT_NEAR(firstAudibleBlock(heard) * 10, momentInRecordingMs, 60);
    EXPECT_NEAR(heard.audibleSeconds(), 0.3, 0.06);
}

// A sound started now on a stream already playing silence replaces the silence the server is
// about to play: heard whole from its first sample, without a gap, its repetition filled and its
// end reported, on each device.
TEST_F(SoundEngine, AStandingByStreamStartedNowPlaysTheWholeSound) {
    const auto sound = decoded(tones_.make(test::everyEncoding()[1], 0.4));
    // Taken from the sound, so the stream opened for silence has the format of the sound it will
    // adopt.
    const StreamFormat format{sound->sampleRate, sound->channels};
    const struct {
        const char* sink;
        const char* monitored;
        PlayLength length;
        double seconds;
    } cases[] = {{"", "office", PlayLength::once(), 0.4},
                 {"bell_a", "bell_a", PlayLength::repeatedFor(1s), 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.monitored);
        Reports standingBy;
        SoundStream stream(server_, format, c.sink, listenerFor(standingBy));
        QTest::qWait(500); // playing silence
        SinkRecorder recorder(c.monitored);
        recorder.start();
        Reports reports;
        // adopt replaces both the sound and the listener. The standing-by listener must then
        // receive nothing.
        stream.adopt(sound, listenerFor(reports));
        stream.startNow(c.length);
        ASSERT_TRUE(QTest::qWaitFor([&] { return reports.any(); }, 5000));
        const SinkSound heard = recorder.finish();
        EXPECT_FALSE(standingBy.any());
        EXPECT_EQ(reports.ended, 1);
        EXPECT_TRUE(stream.playedAnySamples());
        EXPECT_NEAR(heard.audibleSeconds(), c.seconds, 0.06) << pattern(heard);
        EXPECT_EQ(heard.bursts(), 1) << pattern(heard);
    }
}

TEST_F(SoundEngine, StopSilencesAnEndlessRepetitionAtOnceAndReportsNothing) {
    // Entry 8 is the ID3v2-tagged MP3. Hearing 1.5 s of a 0.2 s tone with no end report shows that
    // a 0 s length here repeats until stopped.
    const auto sound = decoded(tones_.make(test::everyEncoding()[8], 0.2));
    SinkRecorder recorder("office");
    recorder.start();
    Reports reports;
    SoundStream stream(server_, sound, "", listenerFor(reports));
    stream.startNow(PlayLength::repeatedFor(0s));
    QTest::qWait(1500);
    stream.stop();
    // This wait would reveal any sound after stop. The expected 1.5 s allows for none.
    QTest::qWait(500);
    const SinkSound heard = recorder.finish();
    EXPECT_FALSE(reports.any());
    EXPECT_TRUE(stream.playedAnySamples());
    EXPECT_NEAR(heard.audibleSeconds(), 1.5, 0.15);
    EXPECT_EQ(heard.bursts(), 1) << pattern(heard);
}

TEST_F(SoundEngine, DeviceThatIsGoneGivesItsReason) {
    // The sink is removed from the sandbox shared by the whole test process, so it stays gone for
    // the tests that run after this one.
    ASSERT_TRUE(test::AudioSandbox::current()->removeSink("bell_b"));
    Reports reports;
    SoundStream stream(server_, decoded(tones_.make(test::everyEncoding()[1], 0.3)), "bell_b",
                       listenerFor(reports));
    stream.startNow(PlayLength::once());
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.any(); }, 5000));
    EXPECT_EQ(reports.failures,
              std::vector<std::string>{"The sound device is not present: bell_b"});
    EXPECT_EQ(reports.ended, 0);
    // The device was missing before opening, so not one sample reached the server.
    EXPECT_FALSE(stream.playedAnySamples());
}

TEST_F(SoundEngine, DeviceVanishingWhilePlayingEndsWithAReasonOrGoesOnElsewhere) {
    Reports reports;
    SinkRecorder office("office");
    office.start();
    SoundStream stream(server_, decoded(tones_.make(test::everyEncoding()[1], 0.3)), "bell_a",
                       listenerFor(reports));
    stream.startNow(PlayLength::repeatedFor(4s));
    // Half a second into the four-second repetition, bell_a is removed.
    QTest::qWait(500);
    ASSERT_TRUE(test::AudioSandbox::current()->removeSink("bell_a"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.any(); }, 8000));
    const SinkSound moved = office.finish();
    if (reports.ended == 1) {
        // The server moved the stream to the default device: the bell is heard to its end.
        EXPECT_NEAR(moved.audibleSeconds(), 3.5, 0.3);
    } else {
        ASSERT_EQ(reports.failures.size(), 1U);
        EXPECT_EQ(reports.failures[0].rfind("The sound output failed on bell_a: ", 0), 0U)
            << reports.failures[0];
    }
}

TEST(SoundEngineWithoutServer, EveryStreamSaysTheServerCannotBeReached) {
    // Must come before the SoundServer is made, so that its connection uses the missing socket.
    // The environment stays changed for the rest of the process.
    test::useMissingSoundServer();
    SoundServer server;
    test::EncodedTones tones;
    Reports reports;
    SoundStream stream(server, decoded(tones.make(test::everyEncoding()[1], 0.3)), "",
                       listenerFor(reports));
    stream.startNow(PlayLength::once());
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.any(); }, 5000));
    ASSERT_EQ(reports.failures.size(), 1U);
    // The connection failure arrives through the listener as one failure, not through the
    // constructor.
    EXPECT_EQ(reports.failures[0].rfind("Cannot connect to the sound server: ", 0), 0U)
        << reports.failures[0];
    EXPECT_FALSE(stream.playedAnySamples());
}

} // namespace
} // namespace tintora::sound
