// SPDX-License-Identifier: GPL-3.0-or-later
// A small SNTP server of the tests' own on loopback, with a chosen offset or a bad reply
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tintora::test {

// A small SNTP server of the tests' own on loopback. It answers every request as a sound
// stratum-2 server whose clock runs `offset` seconds ahead of this machine's, unless the test
// asks for a bad reply.
class FakeNtpServer {
public:
    struct Behaviour {
        double offset = 0;
        // Changes the good reply (48 bytes; may resize it) before it is sent.
        std::function<void(std::vector<std::uint8_t>&)> spoil;
        bool replyFromOtherPort = false; // answer from a second socket
        bool silent = false;             // never answer
    };

    // address: "127.0.0.1" or "::1"; binds a free port.
    explicit FakeNtpServer(Behaviour behaviour, const std::string& address = "127.0.0.1");
    ~FakeNtpServer();
    FakeNtpServer(const FakeNtpServer&) = delete;
    FakeNtpServer& operator=(const FakeNtpServer&) = delete;

    // "127.0.0.1:PORT" or "[::1]:PORT", as the client takes it.
    std::string server() const;
    int requests() const { return requests_; }

private:
    void serve();

    Behaviour behaviour_;
    bool v6_;
    int socket_ = -1;
    int otherSocket_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

FakeNtpServer::Behaviour aheadBy(double seconds);
FakeNtpServer::Behaviour spoiled(std::function<void(std::vector<std::uint8_t>&)> spoil);
FakeNtpServer::Behaviour silent();
FakeNtpServer::Behaviour fromOtherPort();

// A loopback UDP port with nothing bound to it (just released), for "connection refused".
std::uint16_t closedUdpPort();

} // namespace tintora::test
