// SPDX-License-Identifier: GPL-3.0-or-later
// A fake clock that runs in UTC and shows local time through a real time zone (TZ).
#pragma once

#include "core/clock.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace tintora::test {

// Sets TZ for the life of the object, so local time follows that zone's daylight-saving rules.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            previous_ = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (previous_) {
            ::setenv("TZ", previous_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> previous_;
};

// Stands still until the test moves it. Holds UTC; now() is the local wall time of that moment.
class ZonedFakeClock final : public Clock {
public:
    TDateTime now() const override {
        const std::time_t seconds = static_cast<std::time_t>(floorDiv(unixMillis_, 1000));
        std::tm local{};
        localtime_r(&seconds, &local);
        return fromUnix(unixMillis_ + static_cast<std::int64_t>(local.tm_gmtoff) * 1000);
    }
    TDateTime utcNow() const override { return fromUnix(unixMillis_); }

    // A UTC moment as a TDateTime.
    void setUtc(TDateTime utc) { unixMillis_ = toMillis(utc) - UnixEpochDay * MillisPerDay; }
    void advance(std::int64_t millis) { unixMillis_ += millis; }

private:
    static std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
        return a / b - ((a % b != 0 && a < 0) ? 1 : 0);
    }
    static TDateTime fromUnix(std::int64_t millis) {
        return fromMillis(millis + UnixEpochDay * MillisPerDay);
    }

    std::int64_t unixMillis_ = 0;
};

} // namespace tintora::test
