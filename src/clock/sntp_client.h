// SPDX-License-Identifier: GPL-3.0-or-later
// One SNTP exchange with a time server and its outcome: stratum, offset, delay or why not
#pragma once

#include <chrono>
#include <string>

namespace tintora::clock {

// The outcome of one SNTP exchange.
struct SntpResult {
    enum class Status {
        Usable,        // a reply passed every check; stratum, offset and delay are set
        NoUsableReply, // no reply in time, or the reply failed a check (message says which)
        Error,         // the server text was bad, the name did not resolve, or a socket failed
    };
    Status status = Status::Error;
    // NoUsableReply: "no usable reply (" + the reason + ")". Error: the error's message.
    std::string message;
    // The address asked, numeric: "192.0.2.1:123" or "[2001:db8::1]:123".
    std::string server;
    int stratum = 0;
    double offset = 0; // seconds; positive when the server is ahead of this machine's clock
    double delay = 0;  // round trip, seconds
};

constexpr std::chrono::milliseconds SntpReceiveTimeout{5000};

// One client-mode request to `server` ("host", "host:port", "[v6]:port"; port 123 by default)
// and the first reply that comes back from that address and port within `timeout`. Blocks the
// calling thread for up to the time-out plus name resolution. The offset is measured against
// this machine's real-time clock, the clock that setting the time changes.
SntpResult querySntp(const std::string& server,
                     std::chrono::milliseconds timeout = SntpReceiveTimeout);

} // namespace tintora::clock
