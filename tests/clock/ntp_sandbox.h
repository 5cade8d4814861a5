// SPDX-License-Identifier: GPL-3.0-or-later
// A real NTP server (chronyd on loopback) for the tests, stopped when the object goes
#pragma once

#include <cstdint>
#include <string>

namespace tintora::test {

// A real NTP server (chronyd serving this machine's clock, never adjusting it) on a free
// loopback port, started by tests/fixtures/ntp-sandbox and stopped when this object goes.
class NtpSandbox {
public:
    NtpSandbox() = default;
    ~NtpSandbox();
    NtpSandbox(const NtpSandbox&) = delete;
    NtpSandbox& operator=(const NtpSandbox&) = delete;

    // Starts it and waits until it serves time; empty on success, else why it could not.
    std::string start();
    std::uint16_t port() const { return port_; }

private:
    std::uint16_t port_ = 0;
    bool started_ = false;
};

} // namespace tintora::test
