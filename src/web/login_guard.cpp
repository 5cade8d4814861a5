// SPDX-License-Identifier: GPL-3.0-or-later
// Five failed logins from one address lock that address out for five minutes.
#include "web/login_guard.h"

namespace tintora::web {
namespace {

// Beyond this many addresses, those that are not locked are forgotten, so that a flood of
// addresses cannot fill the memory.
constexpr std::size_t MostAddresses = 10000;

} // namespace

std::int64_t LoginGuard::nowMillis() const {
    return toMillis(clock_.utcNow());
}

std::optional<std::int64_t> LoginGuard::lockedUntil(const std::string& address) const {
    const auto found = records_.find(address);
    if (found == records_.end() || found->second.lockEnd <= nowMillis()) {
        return std::nullopt;
    }
    return found->second.lockEnd;
}

bool LoginGuard::failed(const std::string& address) {
    const std::int64_t now = nowMillis();
    if (records_.size() >= MostAddresses) {
        std::erase_if(records_, [now](const auto& entry) { return entry.second.lockEnd <= now; });
    }
    Record& record = records_[address];
    if (record.lockEnd > now) {
        return false;
    }
    if (++record.failures < FailuresBeforeLock) {
        return false;
    }
    record.failures = 0;
    record.lockEnd = now + LockMillis;
    return true;
}

void LoginGuard::succeeded(const std::string& address) {
    records_.erase(address);
}

} // namespace tintora::web
