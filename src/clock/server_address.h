// SPDX-License-Identifier: GPL-3.0-or-later
// A time server as host and port, parsed from "host", "host:port" or IPv6 forms
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tintora::clock {

constexpr std::uint16_t DefaultNtpPort = 123;

// A time server as the user writes it: "host", "host:port", "[v6 address]:port", "[v6 address]"
// or a bare IPv6 address (more than one colon, no port).
struct ServerAddress {
    std::string host;
    std::uint16_t port = DefaultNtpPort;
};

// Why a server text cannot be used, or the host and port it names.
struct ParsedServer {
    std::optional<ServerAddress> address;
    std::string error;
};

ParsedServer parseServer(const std::string& text);

} // namespace tintora::clock
