// SPDX-License-Identifier: GPL-3.0-or-later
// TCP connections to a zone's server with a time limit on every step.
#pragma once

#include <chrono>
#include <string>
#include <variant>

namespace tintora::sound::zones {

// A connected, non-blocking socket (close it), or why there is none.
using Connection = std::variant<int, std::string>;

Connection connectTo(const std::string& host, int port, std::chrono::milliseconds limit);

// Sends `request` and reads until the first "\r\n" (or "\n") of the answer, at most `maxBytes`,
// all within `limit`: the answer without its line end, or why there is none.
struct LineAnswer {
    std::string text;
    std::string failed; // empty when answered
};
LineAnswer exchangeLine(int socket, const std::string& request, std::chrono::milliseconds limit,
                        std::size_t maxBytes);

} // namespace tintora::sound::zones
