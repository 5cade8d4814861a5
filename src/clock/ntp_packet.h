// SPDX-License-Identifier: GPL-3.0-or-later
// NTP timestamps and the 48-byte SNTP packet: request, reply checks, offset and delay
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tintora::clock {

// An NTP timestamp: seconds since 1 January 1900 in the upper 32 bits, the fraction in the
// lower 32. The seconds wrap every 136 years; differences are taken modulo 2^64, which is right
// while the two moments lie less than 68 years apart.
using NtpTimestamp = std::uint64_t;

constexpr std::size_t NtpPacketSize = 48;
using NtpPacket = std::array<std::uint8_t, NtpPacketSize>;

// Seconds from 1 January 1900 to the Unix epoch.
constexpr std::uint64_t NtpUnixEpochOffset = 2'208'988'800;

NtpTimestamp ntpFromUnix(std::int64_t seconds, std::int64_t nanoseconds);

// A client-mode (3), version 4 request whose transmit timestamp is `transmit`. The transmit
// timestamp is random rather than our clock's time: it only has to come back as the reply's
// originate timestamp, and it tells the network nothing about our clock.
NtpPacket makeRequest(NtpTimestamp transmit);

// The fields of a server's reply that passed every check.
struct NtpReply {
    int leap = 0;
    int version = 0;
    int stratum = 0;
    NtpTimestamp receive = 0;  // T2, the server's time when the request arrived
    NtpTimestamp transmit = 0; // T3, the server's time when the reply left
};

// Either a usable reply or why it is not usable.
struct NtpReplyCheck {
    std::optional<NtpReply> reply;
    std::string rejection; // set when reply is empty
};

// The checks a client makes on a reply to the request that carried `ourTransmit`: long enough,
// server mode, version 1 to 4, our transmit timestamp echoed as the originate timestamp, not a
// Kiss-o'-Death, stratum 1 to 15, a leap indicator other than 3 (clock not synchronised), and a
// non-zero transmit timestamp.
NtpReplyCheck checkReply(std::span<const std::uint8_t> datagram, NtpTimestamp ourTransmit);

// Offset (positive when the server is ahead) and round-trip delay, in seconds, from our send
// time T1, the server's T2 and T3, and our receive time T4:
//   offset = ((T2 - T1) + (T3 - T4)) / 2,  delay = (T4 - T1) - (T3 - T2).
struct OffsetDelay {
    double offset = 0;
    double delay = 0;
};
OffsetDelay offsetAndDelay(NtpTimestamp t1, NtpTimestamp t2, NtpTimestamp t3, NtpTimestamp t4);

} // namespace tintora::clock
