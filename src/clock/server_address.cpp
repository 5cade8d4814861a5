// SPDX-License-Identifier: GPL-3.0-or-later
// Parsing a time server text into host and port, with the reason when it is unusable
#include "server_address.h"

#include <charconv>

namespace tintora::clock {

namespace {

// The message quotes the whole input text and then gives the reason.
ParsedServer invalid(const std::string& text, const std::string& why) {
    return {std::nullopt, "invalid time server \"" + text + "\": " + why};
}

// from_chars rejects signs and spaces. The ptr != end test rejects trailing text such as "123x",
// and a value that overflows unsigned gives an error code. So "0", "65536" and "" all give
// nullopt.
std::optional<std::uint16_t> parsePort(const std::string& digits) {
    unsigned value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || ec != std::errc() || ptr != end || value < 1 || value > 65535) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

} // namespace

ParsedServer parseServer(const std::string& text) {
    ServerAddress address;
    std::string portText;
    bool hasPort = false;
    // Bracketed form: the host is whatever lies between '[' and the first ']'.
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string::npos) {
            return invalid(text, "missing ']'");
        }
        // "[]" gives an empty host, which the host check below rejects.
        address.host = text.substr(1, close - 1);
        const std::string rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') {
                return invalid(text, "text after ']' that is not \":port\"");
            }
            portText = rest.substr(1);
            hasPort = true;
        }
    } else if (const auto colon = text.find(':');
               colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
        // Exactly one colon, so "host:port" is split there. "host:" leaves an empty port text,
        // which parsePort rejects.
        address.host = text.substr(0, colon);
        portText = text.substr(colon + 1);
        hasPort = true;
    } else {
        // No colon, or two or more (a bare IPv6 address): the whole text is the host and the port
        // stays 123.
        address.host = text;
    }
    if (address.host.empty()) {
        return invalid(text, "no host name");
    }
    if (hasPort) {
        const auto port = parsePort(portText);
        if (!port) {
            return invalid(text, "the port must be a number from 1 to 65535");
        }
        address.port = *port;
    }
    return {address, {}};
}

} // namespace tintora::clock
