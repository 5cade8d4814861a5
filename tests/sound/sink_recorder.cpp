// SPDX-License-Identifier: GPL-3.0-or-later
// Records a sink's monitor in 10 ms blocks and measures how long and how often it sounded
#include "sink_recorder.h"

#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace tintora::test {

namespace {

// At 48000 frames per second, 480 frames make 10 ms, so audibleSeconds divides the block count by
// 100.
constexpr int FramesPerBlock = 480;  // 10 ms at 48 kHz
constexpr int BytesPerFrame = 4;     // stereo s16
constexpr int SilenceThreshold = 33; // 0.1 % of full scale

} // namespace

// Audible blocks are counted wherever they fall: 250 of them, in one stretch or scattered, give
// 2.5 s.
double SinkSound::audibleSeconds() const {
    double blocks = 0;
    for (bool audible : audibleBlocks) {
        blocks += audible ? 1 : 0;
    }
    return blocks / 100.0;
}

// Truncating gapSeconds times 100 gives the default gap of 10 blocks; sound, 5 silent blocks,
// sound is one burst, and with 10 silent blocks it is two.
int SinkSound::bursts(double gapSeconds) const {
    const auto gapBlocks = static_cast<std::size_t>(gapSeconds * 100);
    int count = 0;
    std::size_t silentRun = gapBlocks; // leading silence counts as a gap
    for (bool audible : audibleBlocks) {
        if (audible) {
            count += silentRun >= gapBlocks ? 1 : 0;
            silentRun = 0;
        } else {
            ++silentRun;
        }
    }
    return count;
}

SinkRecorder::SinkRecorder(std::string sink)
    : sink_(std::move(sink)) {
    // Output is appended as it arrives; the slot only runs while an event loop is processing,
    // which the QTest waits provide.
    QObject::connect(&reader_, &QProcess::readyReadStandardOutput,
                     [this] { data_ += reader_.readAllStandardOutput(); });
}

SinkRecorder::~SinkRecorder() {
    // The reader is killed only if it is still running, and the wait for it is capped at 5 s.
    if (reader_.state() != QProcess::NotRunning) {
        reader_.kill();
        reader_.waitForFinished(5000);
    }
}

void SinkRecorder::start() {
    reader_.start("parec", {"-d", QString::fromStdString(sink_ + ".monitor"), "--raw",
                            "--format=s16le", "--rate=48000", "--channels=2", "--latency-msec=10"});
    ASSERT_TRUE(reader_.waitForStarted(10000)) << "parec did not start";
    // Waiting up to 10 s for the first bytes ensures the monitor is already streaming before the
    // test rings.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !data_.isEmpty(); }, 10000))
        << "no data from the monitor of " << sink_;
}

SinkSound SinkRecorder::finish() {
    QTest::qWait(100); // the last blocks still on their way
    reader_.kill();
    reader_.waitForFinished(5000);
    // Bytes still buffered when the reader was killed are added before measuring.
    data_ += reader_.readAllStandardOutput();
    SinkSound sound;
    // Integer division drops a trailing partial frame.
    const auto frames = static_cast<std::size_t>(data_.size()) / BytesPerFrame;
    const char* bytes = data_.constData();
    // Index s counts 16-bit samples, two per frame, so both channels are checked; the last block
    // may be shorter than 480 frames because end is clamped to the frame count.
    for (std::size_t block = 0; block * FramesPerBlock < frames; ++block) {
        bool audible = false;
        const std::size_t end = std::min(frames, (block + 1) * FramesPerBlock) * 2;
        // The scan stops at the first sample above the threshold; memcpy reads each sample without
        // relying on byte alignment.
        for (std::size_t s = block * FramesPerBlock * 2; s < end && !audible; ++s) {
            std::int16_t sample = 0;
            std::memcpy(&sample, bytes + s * 2, sizeof sample);
            audible = std::abs(int{sample}) > SilenceThreshold;
        }
        sound.audibleBlocks.push_back(audible);
    }
    return sound;
}

} // namespace tintora::test
