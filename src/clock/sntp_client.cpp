// SPDX-License-Identifier: GPL-3.0-or-later
// One SNTP exchange over UDP: name resolution, request, reply checks, offset and delay
#include "sntp_client.h"

#include "ntp_packet.h"
#include "server_address.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <netdb.h>
#include <poll.h>
#include <random>
#include <span>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace tintora::clock {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Owns a descriptor and closes it when it leaves scope, including on each `continue` in
// querySntp's address loop. Copying is deleted so the same descriptor is never closed twice. A
// negative descriptor from a failed socket() is not closed.
class Socket {
public:
    explicit Socket(int fd)
        : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Lets unique_ptr release the getaddrinfo list through freeaddrinfo.
struct AddrInfoDeleter {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

// Read straight from the system's real-time clock: it is the clock being measured and set, which
// is not the program's notion of "now".
NtpTimestamp realtimeNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return ntpFromUnix(now.tv_sec, now.tv_nsec);
}

// Two random_device draws fill the high and low halves. The loop never returns 0.
NtpTimestamp randomTransmit() {
    std::random_device random;
    NtpTimestamp value = 0;
    while (value == 0) {
        value = (static_cast<NtpTimestamp>(random()) << 32) | random();
    }
    return value;
}

// Gives "addr:port", or "[addr]:port" for IPv6, or "?" when getnameinfo fails.
std::string numericAddress(const sockaddr* address, socklen_t length) {
    std::array<char, NI_MAXHOST> host{};
    std::array<char, NI_MAXSERV> port{};
    if (getnameinfo(address, length, host.data(), host.size(), port.data(), port.size(),
                    NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
        return "?";
    }
    const bool v6 = address->sa_family == AF_INET6;
    return (v6 ? "[" : "") + std::string(host.data()) + (v6 ? "]:" : ":") + port.data();
}

// Example: 1500 ms gives "1" + ".500", trimmed to "1.5 s", and 5000 ms gives "5 s". Trimming stops
// at a non-zero digit, because ms % 1000 is non-zero.
std::string secondsText(std::chrono::milliseconds duration) {
    const auto ms = duration.count();
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        char fraction[8];
        std::snprintf(fraction, sizeof fraction, ".%03lld", static_cast<long long>(ms % 1000));
        text += fraction;
        text.erase(text.find_last_not_of('0') + 1);
    }
    return text + " s";
}

// The server text is left empty when the failure comes before any address was asked.
SntpResult failure(SntpResult::Status status, std::string message, std::string server = {}) {
    SntpResult result;
    result.status = status;
    result.message = std::move(message);
    result.server = std::move(server);
    return result;
}

SntpResult noUsableReply(const std::string& why, const std::string& server) {
    return failure(SntpResult::Status::NoUsableReply, "no usable reply (" + why + ")", server);
}

// The first datagram that arrives before `deadline`, with our clock's time on arrival.
struct Arrival {
    // size and at are set only for Datagram, and error only for Failed.
    enum class Kind { Datagram, TimedOut, Failed } kind;
    std::size_t size = 0;
    NtpTimestamp at = 0;
    int error = 0;
};

Arrival receiveFirst(int fd, SteadyClock::time_point deadline, std::span<std::uint8_t> buffer) {
    for (;;) {
        // The time left is recomputed on every pass, so retries after EINTR never extend the
        // deadline. Rounding up turns 0.4 ms into 1 ms rather than a 0 that would end the wait
        // early.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0) {
            return {Arrival::Kind::TimedOut};
        }
        pollfd wait{fd, POLLIN, 0};
        // On failure, including EINTR, poll returns -1 and recv is skipped.
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready == 0) {
            return {Arrival::Kind::TimedOut};
        }
        // A refusal from the server's host (ICMP) shows as POLLERR; recv then reports it.
        const ssize_t received = ready < 0 ? -1 : ::recv(fd, buffer.data(), buffer.size(), 0);
        // errno is saved at once, because realtimeNow calls clock_gettime, which may overwrite it.
        const int error = errno;
        // T4 is taken right after recv, before any parsing, so the measured delay includes as
        // little local work as possible.
        const NtpTimestamp at = realtimeNow();
        // A zero-length datagram still counts as an arrival; checkReply then rejects it as too
        // short.
        if (received >= 0) {
            return {Arrival::Kind::Datagram, static_cast<std::size_t>(received), at};
        }
        if (error != EINTR) {
            return {Arrival::Kind::Failed, 0, 0, error};
        }
    }
}

} // namespace

SntpResult querySntp(const std::string& server, std::chrono::milliseconds timeout) {
    const ParsedServer parsed = parseServer(server);
    if (!parsed.address) {
        return failure(SntpResult::Status::Error, parsed.error);
    }
    addrinfo hints{};
    // AF_UNSPEC asks for both IPv4 and IPv6 addresses, in resolver order.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(parsed.address->port);
    if (const int rc = getaddrinfo(parsed.address->host.c_str(), port.c_str(), &hints, &found);
        rc != 0) {
        // EAI_SYSTEM means the reason is in errno rather than in the getaddrinfo code.
        const std::string why = rc == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(rc);
        return failure(SntpResult::Status::Error,
                       "cannot resolve \"" + parsed.address->host + "\": " + why);
    }
    // Frees the address list on every return below.
    const std::unique_ptr<addrinfo, AddrInfoDeleter> addresses(found);

    // The request goes to the first address that takes it. The socket is connected, so the
    // kernel passes on only datagrams from that address and port.
    std::string lastError = "no address for \"" + parsed.address->host + "\"";
    // Only socket, connect or send failures move on to the next address. Once a request is sent, a
    // time-out, a receive error or a rejected reply ends the query.
    for (const addrinfo* a = addresses.get(); a != nullptr; a = a->ai_next) {
        Socket socket(::socket(a->ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        if (socket.fd() < 0 || ::connect(socket.fd(), a->ai_addr, a->ai_addrlen) != 0) {
            lastError = std::strerror(errno);
            continue;
        }
        const std::string asked = numericAddress(a->ai_addr, a->ai_addrlen);
        // Each address gets a fresh random originate value for makeRequest.
        const NtpTimestamp ourTransmit = randomTransmit();
        const NtpPacket request = makeRequest(ourTransmit);
        // T1 is taken just before send, so the time spent building the request stays out of the
        // delay.
        const NtpTimestamp t1 = realtimeNow();
        if (::send(socket.fd(), request.data(), request.size(), 0) < 0) {
            lastError = std::strerror(errno);
            continue;
        }

        // The buffer is larger than 48 bytes so that longer replies are received; checkReply reads
        // only the first 48.
        std::array<std::uint8_t, 512> buffer{};
        // The deadline starts after the send, not at the start of the query.
        const Arrival arrival = receiveFirst(socket.fd(), SteadyClock::now() + timeout, buffer);
        switch (arrival.kind) {
        case Arrival::Kind::TimedOut:
            return noUsableReply("no answer within " + secondsText(timeout), asked);
        case Arrival::Kind::Failed:
            return failure(SntpResult::Status::Error, std::strerror(arrival.error), asked);
        case Arrival::Kind::Datagram:
            break;
        }
        // The span covers only the bytes actually received, so the length check sees the real
        // size.
        const NtpReplyCheck check = checkReply({buffer.data(), arrival.size}, ourTransmit);
        if (!check.reply) {
            return noUsableReply(check.rejection, asked);
        }
        // T1 and T4 come from this machine's real-time clock, and T2 and T3 from the server.
        const OffsetDelay measured =
            offsetAndDelay(t1, check.reply->receive, check.reply->transmit, arrival.at);
        SntpResult result;
        result.status = SntpResult::Status::Usable;
        result.server = asked;
        result.stratum = check.reply->stratum;
        result.offset = measured.offset;
        result.delay = measured.delay;
        return result;
    }
    // Holds the last address's socket, connect or send error, or the "no address" text if the list
    // was empty.
    return failure(SntpResult::Status::Error, lastError);
}

} // namespace tintora::clock
