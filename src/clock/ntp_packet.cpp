// SPDX-License-Identifier: GPL-3.0-or-later
// Building SNTP requests and checking and decoding the server's replies
#include "ntp_packet.h"

namespace tintora::clock {

namespace {

// ModeClient and ModeServer are values of the three-bit mode field in byte 0. LeapNotSynchronised
// is the value of the two-bit leap indicator above it.
constexpr int ModeClient = 3;
constexpr int ModeServer = 4;
constexpr int LeapNotSynchronised = 3;
// One second is 2^32 units of the 32-bit fraction, so dividing a whole 64-bit timestamp or
// difference by this gives seconds.
constexpr double FractionPerSecond = 4294967296.0; // 2^32

// Reads eight bytes most significant first, starting at `at`. The caller must make sure at + 8 <=
// size. For example, bytes 00 00 00 01 00 00 00 00 give 2^32, one second.
NtpTimestamp readTimestamp(std::span<const std::uint8_t> bytes, std::size_t at) {
    NtpTimestamp value = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        value = (value << 8) | bytes[at + i];
    }
    return value;
}

// Writes most significant byte first: with i = 0 the lowest byte goes to at + 7, so readTimestamp
// reads the same value back.
void writeTimestamp(NtpPacket& packet, std::size_t at, NtpTimestamp value) {
    for (std::size_t i = 0; i < 8; ++i) {
        packet[at + 7 - i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// A kiss code is four ASCII letters; anything else is shown as '?' so a hostile reply cannot
// put control characters into a message.
std::string kissCode(std::span<const std::uint8_t> datagram) {
    // Bytes 12 to 15 are the reference ID field. checkReply calls this only after its length
    // check, so those bytes exist.
    std::string code;
    for (std::size_t i = 12; i < 16; ++i) {
        const unsigned char c = datagram[i];
        code += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    return code;
}

// The signed difference a - b in seconds, modulo 2^64 so that an era change between the two
// does not matter.
double secondsBetween(NtpTimestamp a, NtpTimestamp b) {
    // Casting the wrapped unsigned difference to int64 makes a < b negative. For example, a = b +
    // 2^31 gives 2^31 / 2^32 = 0.5 s, and a = b - 2^31 gives -0.5 s.
    return static_cast<double>(static_cast<std::int64_t>(a - b)) / FractionPerSecond;
}

// An empty reply paired with the reason, which is the shape every failed check returns.
NtpReplyCheck rejected(std::string why) {
    return {std::nullopt, std::move(why)};
}

} // namespace

// The seconds shifted left by 32 keep only their low 32 bits, which is the era wrap. Example: 0 s
// and 500,000,000 ns give seconds 2,208,988,800 and fraction (5e8 << 32) / 1e9 = 2^31, half a
// second.
NtpTimestamp ntpFromUnix(std::int64_t seconds, std::int64_t nanoseconds) {
    const auto ntpSeconds = static_cast<std::uint64_t>(seconds) + NtpUnixEpochOffset;
    const auto fraction = (static_cast<std::uint64_t>(nanoseconds) << 32) / 1'000'000'000u;
    return (ntpSeconds << 32) | (fraction & 0xffffffffu);
}

NtpPacket makeRequest(NtpTimestamp transmit) {
    // Value-initialised, so every field except byte 0 and the transmit timestamp is zero.
    NtpPacket packet{};
    // (4 << 3) | 3 = 35 (0x23).
    packet[0] = (4 << 3) | ModeClient; // LI 0, version 4, client
    // Offset 40 is the transmit timestamp. The server copies it into the reply's originate field
    // at offset 24.
    writeTimestamp(packet, 40, transmit);
    return packet;
}

NtpReplyCheck checkReply(std::span<const std::uint8_t> datagram, NtpTimestamp ourTransmit) {
    // Rejects the reply before any fixed offset up to byte 47 is read.
    if (datagram.size() < NtpPacketSize) {
        return rejected("the reply is " + std::to_string(datagram.size()) + " bytes long, " +
                        "shorter than " + std::to_string(NtpPacketSize));
    }
    NtpReply reply;
    // Byte 0 holds the leap indicator (top two bits), the version (next three) and the mode (low
    // three).
    reply.leap = datagram[0] >> 6;
    reply.version = (datagram[0] >> 3) & 7;
    const int mode = datagram[0] & 7;
    reply.stratum = datagram[1];
    const NtpTimestamp originate = readTimestamp(datagram, 24);
    reply.receive = readTimestamp(datagram, 32);
    reply.transmit = readTimestamp(datagram, 40);

    // The checks run in order and the first failure is reported. A Kiss-o'-Death whose originate
    // timestamp does not match is therefore reported as a mismatch, not as a kiss code.
    if (mode != ModeServer) {
        return rejected("the reply's mode is " + std::to_string(mode) + ", not 4 (server)");
    }
    if (reply.version < 1 || reply.version > 4) {
        return rejected("the reply's version is " + std::to_string(reply.version) + ", not 1 to 4");
    }
    // Drops any reply that does not answer this request, such as a stale or forged datagram.
    if (originate != ourTransmit) {
        return rejected("the reply's originate timestamp is not our transmit timestamp");
    }
    if (reply.stratum == 0) {
        return rejected("Kiss-o'-Death \"" + kissCode(datagram) + "\" from the server");
    }
    if (reply.stratum > 15) {
        return rejected("the reply's stratum is " + std::to_string(reply.stratum) +
                        ", not 1 to 15");
    }
    if (reply.leap == LeapNotSynchronised) {
        return rejected("the server's clock is not synchronised (leap indicator 3)");
    }
    if (reply.transmit == 0) {
        return rejected("the reply's transmit timestamp is zero");
    }
    return {reply, {}};
}

OffsetDelay offsetAndDelay(NtpTimestamp t1, NtpTimestamp t2, NtpTimestamp t3, NtpTimestamp t4) {
    // Example: t1 = 0, t2 = t3 = 1 s, t4 = 0.2 s gives offset (1 + 0.8) / 2 = 0.9 s and delay 0.2
    // - 0 = 0.2 s.
    return {(secondsBetween(t2, t1) + secondsBetween(t3, t4)) / 2,
            secondsBetween(t4, t1) - secondsBetween(t3, t2)};
}

} // namespace tintora::clock
