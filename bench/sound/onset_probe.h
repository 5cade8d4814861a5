// SPDX-License-Identifier: GPL-3.0-or-later
// When a sound first reaches a sink: its monitor read on a thread of its own, for the benchmarks.
#pragma once

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tintora::bench {

using Clock = std::chrono::steady_clock;

inline constexpr int SilenceThreshold = 33; // -60 dB
inline constexpr int MonitorRate = 48000;

// Reads a sink's monitor on a thread of its own and notes when the first audible sample after
// arm() was played. The null sink renders each block of its monitor when the block's first
// sample is due, so a sample plays its offset within the block after the block arrives: the
// estimate is that arrival plus the offset, late by the delivery time only (and by more when the
// reader falls behind and several blocks arrive in one read).
class OnsetProbe {
public:
    explicit OnsetProbe(const std::string& sink) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::abort();
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            const std::string device = sink + ".monitor";
            execlp("parec", "parec", "-d", device.c_str(), "--raw", "--format=s16le",
                   "--rate=48000", "--channels=2", "--latency-msec=5", nullptr);
            _exit(127);
        }
        close(fds[1]);
        fd_ = fds[0];
        reader_ = std::thread([this] { read(); });
    }
    ~OnsetProbe() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        reader_.join();
        close(fd_);
    }
    void arm() {
        onset_ = Clock::time_point::min();
        armed_ = true;
    }
    bool heard() const { return !armed_; }
    Clock::time_point onset() const { return onset_; }

private:
    void read() {
        std::vector<std::int16_t> block(4096);
        for (;;) {
            const ssize_t got = ::read(fd_, block.data(), block.size() * 2);
            const Clock::time_point arrived = Clock::now();
            if (got <= 0) {
                return;
            }
            if (!armed_) {
                continue;
            }
            const auto samples = static_cast<std::size_t>(got) / 2;
            for (std::size_t i = 0; i < samples; ++i) {
                if (std::abs(int{block[i]}) > SilenceThreshold) {
                    const auto framesBefore = static_cast<double>(i / 2);
                    onset_ =
                        arrived + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(framesBefore / MonitorRate));
                    armed_ = false;
                    break;
                }
            }
        }
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread reader_;
    std::atomic<bool> armed_{false};
    std::atomic<Clock::time_point> onset_{Clock::time_point::min()};
};

} // namespace tintora::bench
