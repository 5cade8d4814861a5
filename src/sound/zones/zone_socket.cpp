// SPDX-License-Identifier: GPL-3.0-or-later
// TCP connections to a zone's server: name lookup, connect, one request line and its answer.
#include "sound/zones/zone_socket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tintora::sound::zones {
namespace {

using Clock = std::chrono::steady_clock;

// Rounded up so a deadline 0.3 ms away still gives poll 1 ms rather than 0; a deadline already
// past gives 0, which makes poll return at once.
int millisLeft(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::int64_t>(0, left.count()));
}

// Waits for `events` on the socket until the deadline; false when the time ran out.
bool await(int socket, short events, Clock::time_point deadline) {
    pollfd poller{socket, events, 0};
    for (;;) {
        // The timeout is recomputed on each turn, so a retry after a signal waits only for the
        // time left.
        const int ready = ::poll(&poller, 1, millisLeft(deadline));
        if (ready > 0) {
            return true;
        }
        // Any poll failure other than an interrupting signal is reported the same way as running
        // out of time.
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

std::string connectOne(const addrinfo& address, Clock::time_point deadline, int& socketOut) {
    // Non-blocking, so connect returns at once with EINPROGRESS and the wait below is bounded by
    // the deadline; CLOEXEC keeps the socket out of child processes.
    const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                            address.ai_protocol);
    if (fd < 0) {
        return std::strerror(errno);
    }
    if (::connect(fd, address.ai_addr, address.ai_addrlen) != 0 && errno != EINPROGRESS) {
        const std::string why = std::strerror(errno);
        ::close(fd);
        return why;
    }
    if (!await(fd, POLLOUT, deadline)) {
        ::close(fd);
        return "no answer in time";
    }
    // Writability only says the attempt ended; SO_ERROR tells whether it succeeded, for example
    // ECONNREFUSED when the port is closed.
    int error = 0;
    socklen_t length = sizeof error;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
    if (error != 0) {
        ::close(fd);
        return std::strerror(error);
    }
    socketOut = fd;
    return {};
}

} // namespace

Connection connectTo(const std::string& host, int port, std::chrono::milliseconds limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    addrinfo hints{};
    // AF_UNSPEC lets the lookup return IPv4 and IPv6 addresses alike.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int lookup = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (lookup != 0) {
        return std::string("cannot find ") + host + ": " + ::gai_strerror(lookup);
    }
    // Every address is tried in turn against the one shared deadline, so the whole call stays
    // within `limit`; the last address's failure is the one reported, and "no address" remains
    // only for an empty list.
    std::string why = "no address";
    for (const addrinfo* address = found; address; address = address->ai_next) {
        int fd = -1;
        why = connectOne(*address, deadline, fd);
        if (why.empty()) {
            ::freeaddrinfo(found);
            return fd;
        }
    }
    ::freeaddrinfo(found);
    return host + ":" + std::to_string(port) + ": " + why;
}

LineAnswer exchangeLine(int socket, const std::string& request, std::chrono::milliseconds limit,
                        std::size_t maxBytes) {
    const Clock::time_point deadline = Clock::now() + limit;
    // Partial sends continue from `sent`; EAGAIN and EINTR count as nothing sent and wait again.
    // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE.
    for (std::size_t sent = 0; sent < request.size();) {
        if (!await(socket, POLLOUT, deadline)) {
            return {{}, "no answer in time"};
        }
        const ssize_t n =
            ::send(socket, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return {{}, std::strerror(errno)};
        }
        sent += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    std::string answer;
    char block[4096];
    for (;;) {
        // The line end is looked for before reading more, so anything the server sent after the
        // first line end in the same read is dropped.
        const std::size_t end = answer.find('\n');
        if (end != std::string::npos) {
            // For example "OK\r\n" becomes "OK"; a bare "\n" end is cut the same way.
            answer.resize(end > 0 && answer[end - 1] == '\r' ? end - 1 : end);
            return {answer, {}};
        }
        // The size is checked only before each read, so a line end that arrives in the read which
        // crosses `maxBytes` is still accepted.
        if (answer.size() > maxBytes) {
            return {{}, "the answer is too long"};
        }
        if (!await(socket, POLLIN, deadline)) {
            return {{}, "no answer in time"};
        }
        const ssize_t n = ::recv(socket, block, sizeof block, 0);
        if (n == 0) {
            return {{}, "the connection was closed"};
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return {{}, std::strerror(errno)};
        }
        answer.append(block, n > 0 ? static_cast<std::size_t>(n) : 0);
    }
}

} // namespace tintora::sound::zones
