// SPDX-License-Identifier: GPL-3.0-or-later
// The system clock: local and UTC time from the machine's clock
#include "clock.h"

#include <chrono>
#include <ctime>

namespace tintora {
namespace {

TDateTime fromUnixMillis(std::int64_t unixMillis) {
    return fromMillis(unixMillis + UnixEpochDay * MillisPerDay);
}

std::int64_t unixMillisNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

TDateTime SystemClock::now() const {
    const std::int64_t utc = unixMillisNow();
    const std::time_t seconds = static_cast<std::time_t>(utc / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return fromUnixMillis(utc + static_cast<std::int64_t>(local.tm_gmtoff) * 1000);
}

TDateTime SystemClock::utcNow() const {
    return fromUnixMillis(unixMillisNow());
}

} // namespace tintora
