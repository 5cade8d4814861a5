// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting with the event loop running, durations in milliseconds and percentiles, for the
// benchmarks.
#pragma once

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace tintora::bench {

// Runs the event loop until `done` or `limit`; false on the limit.
inline bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline double ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Percentiles of the measured values; NaN (nothing heard) is counted apart.
struct Stats {
    double p50, p95, max, min;
    long unheard;
};

inline Stats stats(std::vector<double> values) {
    const auto unheard = std::erase_if(values, [](double v) { return std::isnan(v); });
    std::sort(values.begin(), values.end());
    if (values.empty()) {
        return {NAN, NAN, NAN, NAN, static_cast<long>(unheard)};
    }
    const auto at = [&](double q) {
        return values[static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size()))) -
                      1];
    };
    return {at(0.5), at(0.95), values.back(), values.front(), static_cast<long>(unheard)};
}

} // namespace tintora::bench
