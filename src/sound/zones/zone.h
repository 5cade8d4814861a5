// SPDX-License-Identifier: GPL-3.0-or-later
// A zone of network speakers: one stream of a Snapcast server, as the settings keep it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tintora::sound::zones {

// One stream of a Snapcast server that Tintora feeds: a `tcp` source in server mode with
// codec=pcm, listening on `sourcePort`. Its speakers play what reaches the server `bufferMs`
// later (the server's [stream] buffer); the control port answers JSON-RPC.
struct Zone {
    std::string name; // letters, digits, '-' and '_'; shown in the log and in the lists
    std::string host;
    int sourcePort = 0;
    int controlPort = 1705;
    int bufferMs = 1000;
    friend bool operator==(const Zone&, const Zone&) = default;
};

inline constexpr int MinBufferMs = 20;
// A bell is prepared 4 to 5 s ahead: its samples must reach the server a buffer before it.
inline constexpr int MaxBufferMs = 4000;

// Why a zone cannot be kept (a sentence), empty when it can.
std::string ZoneProblem(const Zone& zone);

struct ZoneListReading {
    std::vector<Zone> zones;
    std::vector<std::string> problems; // one per line left out, naming the line
};

// The settings' text: one zone a line, NAME TAB HOST TAB SOURCE-PORT TAB CONTROL-PORT TAB
// BUFFER-MS. A line that is not understood is left out and reported; the rest are kept.
ZoneListReading ParseZones(std::string_view text);
std::string ZonesText(const std::vector<Zone>& zones);

const Zone* FindZone(const std::vector<Zone>& zones, std::string_view name);

// Zone names as a setting keeps a list of them: separated by commas.
std::vector<std::string> SplitZoneNames(std::string_view text);
std::string JoinZoneNames(const std::vector<std::string>& names);

} // namespace tintora::sound::zones
