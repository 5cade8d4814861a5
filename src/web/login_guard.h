// SPDX-License-Identifier: GPL-3.0-or-later
// Five failed logins from one address lock that address out for five minutes.
#pragma once

#include "core/clock.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace tintora::web {

inline constexpr int FailuresBeforeLock = 5;
inline constexpr std::int64_t LockMillis = 5 * 60 * 1000;

class LoginGuard {
public:
    explicit LoginGuard(const Clock& clock)
        : clock_(clock) {}

    // When the address is locked out now: the UTC milliseconds the lock ends.
    std::optional<std::int64_t> lockedUntil(const std::string& address) const;
    // A failed login; true when it locks the address out.
    bool failed(const std::string& address);
    // A login that succeeded forgets the address's failures.
    void succeeded(const std::string& address);

private:
    struct Record {
        int failures = 0;
        std::int64_t lockEnd = 0;
    };
    std::int64_t nowMillis() const;

    const Clock& clock_;
    std::map<std::string, Record> records_;
};

} // namespace tintora::web
