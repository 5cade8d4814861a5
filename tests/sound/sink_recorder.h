// SPDX-License-Identifier: GPL-3.0-or-later
// Records what a sink played, in 10 ms blocks, to measure audible time and bursts
#pragma once

#include <QByteArray>
#include <QProcess>
#include <string>
#include <vector>

namespace tintora::test {

// What a sink played, in 10 ms blocks: a block is audible when a sample exceeds -60 dB.
struct SinkSound {
    std::vector<bool> audibleBlocks;

    double audibleSeconds() const;
    // Separate stretches of sound with at least `gapSeconds` of silence between them.
    int bursts(double gapSeconds = 0.1) const;
    bool silent() const { return audibleSeconds() == 0.0; }
};

// Records a sink's monitor (raw 48 kHz stereo s16) with a low-latency reader, from start() until
// finish().
class SinkRecorder {
public:
    explicit SinkRecorder(std::string sink);
    ~SinkRecorder();
    SinkRecorder(const SinkRecorder&) = delete;
    SinkRecorder& operator=(const SinkRecorder&) = delete;

    // Returns once the reader delivers data, so that nothing played afterwards is missed.
    void start();
    SinkSound finish();

private:
    std::string sink_;
    QProcess reader_;
    QByteArray data_;
};

} // namespace tintora::test
