// SPDX-License-Identifier: GPL-3.0-or-later
// A small SNTP server on loopback that answers as told, good replies or bad
#include "fake_ntp_server.h"

#include "clock/ntp_packet.h"

#include <arpa/inet.h>
#include <cmath>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace tintora::test {

namespace {

// NTP timestamps are 32.32 fixed point, so offset × 2³² gives the shift in fraction units: 2.5 s
// gives 10737418240. A negative shift wraps through the unsigned add and moves the stamp back.
clock::NtpTimestamp serverNow(double offset) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const auto shift = static_cast<std::int64_t>(std::llround(offset * 4294967296.0));
    return clock::ntpFromUnix(now.tv_sec, now.tv_nsec) + static_cast<std::uint64_t>(shift);
}

// Writes value big-endian into the eight bytes starting at `at`, most significant byte first.
void put(std::vector<std::uint8_t>& packet, std::size_t at, std::uint64_t value) {
    for (std::size_t i = 0; i < 8; ++i) {
        packet[at + 7 - i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// The address is bound with port 0 from the zeroed storage, so the system picks a free port, and
// getsockname reads that port back into `port`.
int boundSocket(bool v6, const std::string& address, std::uint16_t& port) {
    const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (v6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&storage);
        a->sin6_family = AF_INET6;
        inet_pton(AF_INET6, address.c_str(), &a->sin6_addr);
        length = sizeof *a;
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&storage);
        a->sin_family = AF_INET;
        inet_pton(AF_INET, address.c_str(), &a->sin_addr);
        length = sizeof *a;
    }
    // Any failure of socket, bind or getsockname throws, naming the address and errno's text.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &length) != 0) {
        throw std::runtime_error("fake NTP server: cannot bind " + address + ": " +
                                 std::strerror(errno));
    }
    port = ntohs(v6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                    : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
    return fd;
}

} // namespace

// An address containing ':' is taken as IPv6.
FakeNtpServer::FakeNtpServer(Behaviour behaviour, const std::string& address)
    : behaviour_(std::move(behaviour))
    , v6_(address.find(':') != std::string::npos) {
    socket_ = boundSocket(v6_, address, port_);
    std::uint16_t otherPort = 0;
    // The second socket gets its own free port and is used only to send replies when
    // replyFromOtherPort is set.
    otherSocket_ = boundSocket(v6_, address, otherPort);
    thread_ = std::thread([this] { serve(); });
}

// stop_ is set before the join. serve polls in 50 ms steps, so the thread sees the flag and ends
// soon after.
FakeNtpServer::~FakeNtpServer() {
    stop_ = true;
    thread_.join();
    ::close(socket_);
    ::close(otherSocket_);
}

std::string FakeNtpServer::server() const {
    return (v6_ ? "[::1]:" : "127.0.0.1:") + std::to_string(port_);
}

void FakeNtpServer::serve() {
    while (!stop_) {
        pollfd wait{socket_, POLLIN, 0};
        // The 50 ms poll timeout is what lets the loop check stop_ even when no request arrives.
        if (::poll(&wait, 1, 50) <= 0) {
            continue;
        }
        std::uint8_t request[512];
        sockaddr_storage client{};
        socklen_t clientLength = sizeof client;
        const ssize_t size = ::recvfrom(socket_, request, sizeof request, 0,
                                        reinterpret_cast<sockaddr*>(&client), &clientLength);
        // The receive stamp is taken right after recvfrom, before the size check, so it is as
        // close as possible to the arrival.
        const clock::NtpTimestamp received = serverNow(behaviour_.offset);
        // Datagrams shorter than an NTP header are dropped and are not counted in requests().
        if (size < 48) {
            continue;
        }
        // Requests are counted even when silent, so a test can see that the client asked but got
        // no answer.
        ++requests_;
        if (behaviour_.silent) {
            continue;
        }
        std::vector<std::uint8_t> reply(48, 0);
        reply[0] = (0 << 6) | (4 << 3) | 4; // no leap warning, version 4, server
        reply[1] = 2;                       // stratum
        reply[2] = 6;                       // poll
        reply[3] = 0xec;                    // precision, about a microsecond
        std::memcpy(&reply[12], "TEST", 4);
        put(reply, 16, received);
        // Copying the client's transmit stamp into the originate field lets the client match the
        // reply to its request.
        std::memcpy(&reply[24], &request[40], 8); // originate := the client's transmit
        put(reply, 32, received);
        // The transmit stamp is read again just before sending, so it is at least the receive
        // stamp.
        put(reply, 40, serverNow(behaviour_.offset));
        // spoil runs last, on a finished reply, so it may change or resize any field.
        if (behaviour_.spoil) {
            behaviour_.spoil(reply);
        }
        const int from = behaviour_.replyFromOtherPort ? otherSocket_ : socket_;
        ::sendto(from, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&client),
                 clientLength);
    }
}

FakeNtpServer::Behaviour aheadBy(double seconds) {
    FakeNtpServer::Behaviour b;
    b.offset = seconds;
    return b;
}

FakeNtpServer::Behaviour spoiled(std::function<void(std::vector<std::uint8_t>&)> spoil) {
    FakeNtpServer::Behaviour b;
    b.spoil = std::move(spoil);
    return b;
}

FakeNtpServer::Behaviour silent() {
    FakeNtpServer::Behaviour b;
    b.silent = true;
    return b;
}

FakeNtpServer::Behaviour fromOtherPort() {
    FakeNtpServer::Behaviour b;
    b.replyFromOtherPort = true;
    return b;
}

// The socket is bound and then closed, leaving a port that was free a moment ago with nothing
// bound to it.
std::uint16_t closedUdpPort() {
    std::uint16_t port = 0;
    ::close(boundSocket(false, "127.0.0.1", port));
    return port;
}

} // namespace tintora::test
