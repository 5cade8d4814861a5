// SPDX-License-Identifier: GPL-3.0-or-later
// What a zone's Snapcast server reports about the zone's stream (JSON-RPC Server.GetStatus).
#pragma once

#include "sound/zones/zone.h"

#include <chrono>
#include <string>
#include <string_view>

namespace tintora::sound::zones {

// The zone's stream as its server reports it: the sample format and read chunk the server
// stamps the sound with, and its speakers. Snapcast 0.26 does not report the stream buffer over
// JSON-RPC, so the zone's own setting stands for it.
struct StreamReport {
    std::string problem; // empty when the stream is usable; otherwise why not
    std::string streamId;
    int rate = 0;
    int channels = 0;
    int chunkMs = 20;
    int speakers = 0;     // clients connected to the stream's groups
    int maxLatencyMs = 0; // the largest latency set for one of them (they play it earlier)
};

// Finds the stream whose tcp source listens on the zone's source port in a Server.GetStatus
// answer. Every field is checked: the answer comes from the network.
StreamReport ReadStreamReport(std::string_view answer, const Zone& zone);

// Asks the zone's control port, within `limit`.
StreamReport QueryStreamReport(const Zone& zone, std::chrono::milliseconds limit);

} // namespace tintora::sound::zones
