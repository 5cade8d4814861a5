// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the SNTP client: the measured offset, bad replies, silence and errors
#include "clock/sntp_client.h"
#include "fake_ntp_server.h"
#include "ntp_sandbox.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <iostream>

namespace tintora::clock {
namespace {

using test::FakeNtpServer;
using namespace std::chrono_literals;

// The three cases cover IPv4 and IPv6, a negative offset of three days and a quarter second, and
// an offset below a millisecond.
TEST(SntpClient, MeasuresTheFakeServersKnownOffset) {
    struct Case {
        double offset;
        const char* address;
    };
    const Case cases[] = {{1234.5678, "127.0.0.1"}, {-259200.25, "::1"}, {0.00025, "127.0.0.1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " " + std::to_string(c.offset));
        FakeNtpServer server(test::aheadBy(c.offset), c.address);
        const SntpResult reply = querySntp(server.server());
        ASSERT_EQ(reply.status, SntpResult::Status::Usable) << reply.message;
        EXPECT_EQ(reply.server, server.server());
        EXPECT_EQ(reply.stratum, 2);
        EXPECT_GE(reply.delay, 0.0);
        EXPECT_LT(reply.delay, 1.0);
        // Only the asymmetry of the two loopback legs separates the measure from the truth, and
        // that is at most half the round trip.
        EXPECT_LE(std::abs(reply.offset - c.offset), reply.delay / 2 + 1e-6);
        // This line prints the real error and delay for inspection only; nothing is asserted on
        // it.
        std::cout << "[ offset  ] known " << c.offset << " s, measured error "
                  << (reply.offset - c.offset) * 1e6 << " us, delay " << reply.delay * 1e6
                  << " us\n";
    }
}

// The mode is held in the low three bits of the first byte. The mask 0xf8 keeps the leap and
// version bits, so 0x24 with mode 3 becomes 0x23.
void setMode(std::vector<std::uint8_t>& p, int mode) {
    p[0] = (p[0] & 0xf8) | mode;
}
// The version is held in bits 3 to 5. The mask 0xc7 keeps the leap bits and the mode, and v << 3
// puts the new version in place.
void setVersion(std::vector<std::uint8_t>& p, int v) {
    p[0] = (p[0] & 0xc7) | (v << 3);
}

// Each case spoils an otherwise good reply in exactly one way. The message is compared whole, so
// each check must name its own reason.
TEST(SntpClient, RefusesEveryKindOfBadReply) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> spoil;
        const char* why;
    };
    const Case cases[] = {
        {"short", [](auto& p) { p.resize(47); }, "the reply is 47 bytes long, shorter than 48"},
        {"client mode", [](auto& p) { setMode(p, 3); }, "the reply's mode is 3, not 4 (server)"},
        {"broadcast mode", [](auto& p) { setMode(p, 5); }, "the reply's mode is 5, not 4 (server)"},
        {"version 0", [](auto& p) { setVersion(p, 0); }, "the reply's version is 0, not 1 to 4"},
        {"version 5", [](auto& p) { setVersion(p, 5); }, "the reply's version is 5, not 1 to 4"},
        {"wrong originate", [](auto& p) { p[31] ^= 1; },
         "the reply's originate timestamp is not our transmit timestamp"},
        {"Kiss-o'-Death",
         [](auto& p) {
             // Stratum 0 marks a Kiss-o'-Death, and bytes 12 to 15, the reference identifier,
             // carry its four-letter code.
             p[1] = 0;
             std::memcpy(&p[12], "RATE", 4);
         },
         "Kiss-o'-Death \"RATE\" from the server"},
        {"Kiss-o'-Death, unprintable code",
         [](auto& p) {
             p[1] = 0;
             // The newline is unprintable, so the message must show it as '?'.
             std::memcpy(&p[12], "DE\nY", 4);
         },
         "Kiss-o'-Death \"DE?Y\" from the server"},
        {"stratum 16", [](auto& p) { p[1] = 16; }, "the reply's stratum is 16, not 1 to 15"},
        {"leap indicator 3", [](auto& p) { p[0] |= 0xc0; },
         "the server's clock is not synchronised (leap indicator 3)"},
        {"zero transmit", [](auto& p) { std::fill(p.begin() + 40, p.end(), 0); },
         "the reply's transmit timestamp is zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeNtpServer server(test::spoiled(c.spoil));
        const SntpResult reply = querySntp(server.server());
        EXPECT_EQ(reply.status, SntpResult::Status::NoUsableReply);
        EXPECT_EQ(reply.message, std::string("no usable reply (") + c.why + ")");
    }
}

// Versions 1 and 3 are both accepted. Leap indicator 1 (0x40) only announces a leap second and
// does not make the reply unusable.
TEST(SntpClient, AcceptsVersionsOneToFourAndLeapWarnings) {
    for (int version : {1, 3}) {
        FakeNtpServer server(test::spoiled([version](auto& p) {
            setVersion(p, version);
            p[0] |= 0x40; // a leap second is announced: still usable
        }));
        EXPECT_EQ(querySntp(server.server()).status, SntpResult::Status::Usable) << version;
    }
}

// Each case waits 1.5 s. A reply from another source port is ignored like silence. Exactly one
// request per server shows that the client does not retry.
TEST(SntpClient, WaitsOutSilenceAndRepliesFromAnotherPort) {
    FakeNtpServer silent(test::silent());
    FakeNtpServer otherPort(test::fromOtherPort());
    for (FakeNtpServer* server : {&silent, &otherPort}) {
        const SntpResult reply = querySntp(server->server(), 1500ms);
        EXPECT_EQ(reply.status, SntpResult::Status::NoUsableReply);
        EXPECT_EQ(reply.message, "no usable reply (no answer within 1.5 s)");
        EXPECT_EQ(server->requests(), 1);
    }
}

TEST(SntpClient, ErrorsCarryAMessage) {
    // Nothing listens on this port, so the query fails with "Connection refused" instead of timing
    // out.
    const std::string refused = "127.0.0.1:" + std::to_string(test::closedUdpPort());
    const SntpResult noServer = querySntp(refused);
    EXPECT_EQ(noServer.status, SntpResult::Status::Error);
    EXPECT_EQ(noServer.message, "Connection refused");

    // 99999 is above 65535, so the text is refused before any packet is sent.
    const SntpResult badText = querySntp("host:99999");
    EXPECT_EQ(badText.status, SntpResult::Status::Error);
    EXPECT_EQ(badText.message,
              "invalid time server \"host:99999\": the port must be a number from 1 to 65535");
}

TEST(SntpClient, AgreesWithARealNtpServer) {
    test::NtpSandbox chronyd;
    const std::string error = chronyd.start();
    ASSERT_EQ(error, "") << "the NTP server for this test could not start";
    const std::string port = std::to_string(chronyd.port());
    // chronyd serves this machine's own clock, so the offset is the measuring error alone.
    for (const std::string& server : {"127.0.0.1:" + port, "[::1]:" + port, "localhost:" + port}) {
        SCOPED_TRACE(server);
        const SntpResult reply = querySntp(server);
        ASSERT_EQ(reply.status, SntpResult::Status::Usable) << reply.message;
        // Stratum 8 is what the sandbox's chronyd answers with.
        EXPECT_EQ(reply.stratum, 8);
        EXPECT_LT(std::abs(reply.offset), 0.1);
        EXPECT_GE(reply.delay, 0.0);
        EXPECT_LT(reply.delay, 0.5);
    }
}

} // namespace
} // namespace tintora::clock
