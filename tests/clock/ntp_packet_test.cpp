// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of NTP timestamp arithmetic, offset and delay, and the time server text forms
#include "clock/ntp_packet.h"
#include "clock/server_address.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tintora::clock {
namespace {

// Converts seconds to the 32.32 fixed-point NTP form by scaling by 2^32 and rounding, so whole
// seconds fill the high 32 bits and the fraction the low ones; at(0.5) gives 2147483648.
NtpTimestamp at(double seconds) {
    return static_cast<NtpTimestamp>(std::llround(seconds * 4294967296.0));
}

TEST(NtpArithmetic, OffsetAndDelayFromTheFourTimestamps) {
    // Sums built from this start cross the 2^32-second boundary, so the server's timestamps wrap
    // to small values while the client's stay near the top.
    const NtpTimestamp eraEnd = at(4294967295.5); // half a second before the 2036 wrap
    struct Case {
        const char* what;
        NtpTimestamp t1, t2, t3, t4;
        double offset, delay;
    };
    // Offset is ((t2 - t1) + (t3 - t4)) / 2 and delay is (t4 - t1) - (t3 - t2). For "server ahead"
    // that is (10.5 + 10.3) / 2 = 10.4 and 0.3 - 0.1 = 0.2. For the wrapped era it is (3 + 2.75) /
    // 2 = 2.875 and 0.5 - 0.25 = 0.25, so the differences must survive the wrap.
    const Case cases[] = {
        {"server ahead", at(1000), at(1010.5), at(1010.6), at(1000.3), 10.4, 0.2},
        {"server behind", at(1000), at(990.1), at(990.2), at(1000.3), -10.0, 0.2},
        {"no processing time", at(5000), at(5000.05), at(5000.05), at(5000.1), 0.0, 0.1},
        {"server's era wrapped", eraEnd, eraEnd + at(3), eraEnd + at(3.25), eraEnd + at(0.5), 2.875,
         0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OffsetDelay measured = offsetAndDelay(c.t1, c.t2, c.t3, c.t4);
        EXPECT_NEAR(measured.offset, c.offset, 1e-6);
        EXPECT_NEAR(measured.delay, c.delay, 1e-6);
    }
}

TEST(ServerText, HostAndPortForms) {
    struct Case {
        const char* text;
        const char* host;
        int port; // 0: the text is refused
    };
    // With no port the default 123 is taken. A bracketed host may carry a port, and a bare host
    // with several colons is taken whole as an IPv6 host. Ports 0 and 65536, a missing or
    // non-numeric port, an empty host and unbalanced brackets are all refused.
    const Case cases[] = {
        {"pool.ntp.org", "pool.ntp.org", 123},
        {"127.0.0.1:11123", "127.0.0.1", 11123},
        {"[::1]:4123", "::1", 4123},
        {"[::1]", "::1", 123},
        {"fe80::1", "fe80::1", 123},
        {"time.example:65535", "time.example", 65535},
        {"", "", 0},
        {"host:", "", 0},
        {"host:0", "", 0},
        {"host:65536", "", 0},
        {"host:12x", "", 0},
        {":123", "", 0},
        {"[::1", "", 0},
        {"[::1]x", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedServer parsed = parseServer(c.text);
        if (c.port == 0) {
            EXPECT_FALSE(parsed.address);
            // rfind with position 0 checks only that the error begins with this prefix followed by
            // the text, so the reason after it may vary.
            EXPECT_EQ(parsed.error.rfind(std::string("invalid time server \"") + c.text, 0), 0u)
                << parsed.error;
            continue;
        }
        ASSERT_TRUE(parsed.address) << parsed.error;
        EXPECT_EQ(parsed.address->host, c.host);
        EXPECT_EQ(parsed.address->port, c.port);
    }
}

} // namespace
} // namespace tintora::clock
