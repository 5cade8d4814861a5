// SPDX-License-Identifier: GPL-3.0-or-later
// Logged-in sessions: random tokens, kept only as hashes, with idle and absolute expiry.
#include "web/web_sessions.h"

#include <sodium.h>

namespace tintora::web {
namespace {

// sodium_bin2hex writes a terminating NUL, so the buffer has one extra byte, which pop_back
// removes: 32 bytes give exactly 64 characters.
std::string hex(const unsigned char* bytes, std::size_t size) {
    std::string text(size * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes, size);
    text.pop_back();
    return text;
}

// An unkeyed generic hash of the token, in hex. It is the map's key, so the stored text alone
// cannot be turned back into a usable cookie.
std::string tokenHash(const std::string& token) {
    unsigned char hash[crypto_generichash_BYTES];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    return hex(hash, sizeof hash);
}

// A session ends after 30 minutes idle or 12 hours in all, whichever comes first. For example,
// last seen at 10:00, it is expired at 10:30 exactly, since the test is >=. A clock that went back
// before the creation time also ends it.
bool expired(const WebSession& session, std::int64_t now) {
    return now - session.lastSeen >= SessionIdleMillis ||
           now - session.created >= SessionLifeMillis || now < session.created;
}

} // namespace

// sodium_init may be called more than once; a negative result means no random source, and the
// process stops rather than hand out a guessable token.
std::string randomToken() {
    if (sodium_init() < 0) {
        std::abort(); // no random source: no session may be handed out
    }
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return hex(bytes, sizeof bytes);
}

// Empty secrets never match, so a session or form with no token cannot pass by both being empty.
// Only the length is compared openly.
bool sameSecret(const std::string& a, const std::string& b) {
    return a.size() == b.size() && !a.empty() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::int64_t WebSessions::nowMillis() const {
    return toMillis(clock_.utcNow());
}

void WebSessions::forgetExpired(std::int64_t now) {
    std::erase_if(sessions_, [now](const auto& entry) { return expired(entry.second, now); });
}

std::string WebSessions::open(const std::string& account, WebRole role) {
    const std::int64_t now = nowMillis();
    // Expired sessions are pruned on each open, because find removes only the one it looks up.
    forgetExpired(now);
    const std::string token = randomToken();
    sessions_[tokenHash(token)] = WebSession{.account = account,
                                             .role = role,
                                             .csrf = randomToken(),
                                             .created = now,
                                             .lastSeen = now,
                                             .pendingCalendar = {}};
    // The clear token leaves here once; afterwards only its hash is kept.
    return token;
}

WebSession* WebSessions::find(const std::string& token) {
    // randomToken always yields 64 characters, so any other length is rejected without hashing.
    if (token.size() != 64) {
        return nullptr;
    }
    const auto found = sessions_.find(tokenHash(token));
    if (found == sessions_.end()) {
        return nullptr;
    }
    const std::int64_t now = nowMillis();
    if (expired(found->second, now)) {
        sessions_.erase(found);
        return nullptr;
    }
    // Each successful lookup restarts the 30-minute idle time, but not the 12-hour life.
    found->second.lastSeen = now;
    return &found->second;
}

// Closing an unknown or already expired token does nothing.
void WebSessions::close(const std::string& token) {
    sessions_.erase(tokenHash(token));
}

void WebSessions::closeAccount(const std::string& account) {
    std::erase_if(sessions_, [&](const auto& entry) { return entry.second.account == account; });
}

} // namespace tintora::web
