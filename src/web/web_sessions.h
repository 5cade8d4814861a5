// SPDX-License-Identifier: GPL-3.0-or-later
// Logged-in sessions: random tokens, kept only as hashes, with idle and absolute expiry.
#pragma once

#include "core/clock.h"
#include "web/web_accounts.h"

#include <cstdint>
#include <map>
#include <string>

namespace tintora::web {

inline constexpr std::int64_t SessionIdleMillis = 30 * 60 * 1000;
inline constexpr std::int64_t SessionLifeMillis = 12 * 60 * 60 * 1000;

struct WebSession {
    std::string account;
    WebRole role = WebRole::Viewer;
    std::string csrf; // the token every change must carry
    std::int64_t created = 0;
    std::int64_t lastSeen = 0;
    std::string pendingCalendar; // an uploaded calendar waiting for its import to be confirmed
};

// 32 random bytes from libsodium, as 64 hex digits.
std::string randomToken();
// Whether two secrets are the same, in a time that does not depend on where they differ.
bool sameSecret(const std::string& a, const std::string& b);

// The sessions of the running service. A token is kept only as its hash, so a copy of the
// service's memory does not hand out sessions; the time is the clock's UTC.
class WebSessions {
public:
    explicit WebSessions(const Clock& clock)
        : clock_(clock) {}

    // A new session; returns its token (for the cookie).
    std::string open(const std::string& account, WebRole role);
    // The session of the token, its idle time started again; nothing when unknown or expired
    // (an expired one is forgotten).
    WebSession* find(const std::string& token);
    void close(const std::string& token);
    // Every session of an account whose password or role changed, or that was removed.
    void closeAccount(const std::string& account);

private:
    std::int64_t nowMillis() const;
    void forgetExpired(std::int64_t now);

    const Clock& clock_;
    std::map<std::string, WebSession> sessions_; // by the token's hash
};

} // namespace tintora::web
