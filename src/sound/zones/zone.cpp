// SPDX-License-Identifier: GPL-3.0-or-later
// The zones as the settings keep them: checked, read and written as lines of tab-separated fields.
#include "sound/zones/zone.h"

#include "core/tab_fields.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tintora::sound::zones {
namespace {

// The cast to unsigned char keeps isalnum defined for bytes above 127, which are then rejected.
bool validName(std::string_view name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

// Only the characters are checked, not the shape: ':' admits IPv6 addresses, and a text such as
// "a..b" also passes.
bool validHost(std::string_view host) {
    return !host.empty() && host.size() <= 253 && std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == ':';
    });
}

// The whole text must be the number: "12a", "", " 12" and "+12" fail, and a value too large for
// int fails as out of range.
bool number(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

// Checks the name, then the host, then both ports, then the buffer, and returns the first failure
// found.
std::string ZoneProblem(const Zone& zone) {
    if (!validName(zone.name)) {
        return "A zone's name is 1 to 64 letters, digits, '-' or '_'";
    }
    if (!validHost(zone.host)) {
        return "Zone " + zone.name + ": the server's address is not a host name or IP address";
    }
    for (const int port : {zone.sourcePort, zone.controlPort}) {
        if (port < 1 || port > 65535) {
            return "Zone " + zone.name + ": a port is a number from 1 to 65535";
        }
    }
    if (zone.bufferMs < MinBufferMs || zone.bufferMs > MaxBufferMs) {
        return "Zone " + zone.name + ": the buffer is " + std::to_string(MinBufferMs) + " to " +
               std::to_string(MaxBufferMs) + " ms";
    }
    return {};
}

// Empty lines still advance the line counter, so the reported line numbers match the file.
ZoneListReading ParseZones(std::string_view text) {
    ZoneListReading reading;
    int lineNumber = 0;
    for (const std::string_view line : SplitLines(text)) {
        ++lineNumber;
        if (line.empty()) {
            continue;
        }
        const auto parts = SplitTabFields(line);
        Zone zone;
        std::string problem;
        // Numbers are parsed straight into the zone; the name and host are set only once all five
        // fields are well formed.
        if (parts.size() != 5 || !number(parts[2], zone.sourcePort) ||
            !number(parts[3], zone.controlPort) || !number(parts[4], zone.bufferMs)) {
            problem = "it is not NAME, HOST, SOURCE-PORT, CONTROL-PORT, BUFFER-MS";
        } else {
            zone.name = std::string(parts[0]);
            zone.host = std::string(parts[1]);
            problem = ZoneProblem(zone);
            // Only zones already kept are searched, so the first line with a name is kept and
            // later ones are reported.
            if (problem.empty() && FindZone(reading.zones, zone.name)) {
                problem = "zone " + zone.name + " is there twice";
            }
        }
        if (problem.empty()) {
            reading.zones.push_back(zone);
        } else {
            reading.problems.push_back("Zones setting, line " + std::to_string(lineNumber) +
                                       " left out: " + problem);
        }
    }
    return reading;
}

std::string ZonesText(const std::vector<Zone>& zones) {
    std::string text;
    for (const Zone& zone : zones) {
        text += zone.name + '\t' + zone.host + '\t' + std::to_string(zone.sourcePort) + '\t' +
                std::to_string(zone.controlPort) + '\t' + std::to_string(zone.bufferMs) + '\n';
    }
    return text;
}

// The pointer refers into the vector and becomes invalid once that vector is changed.
const Zone* FindZone(const std::vector<Zone>& zones, std::string_view name) {
    const auto found =
        std::find_if(zones.begin(), zones.end(), [&](const Zone& z) { return z.name == name; });
    return found == zones.end() ? nullptr : &*found;
}

// Empty pieces are dropped and nothing is trimmed: "a,,b," gives "a" and "b", "" gives nothing,
// and " a" keeps its space.
std::vector<std::string> SplitZoneNames(std::string_view text) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t comma = text.find(',', at);
        if (comma == std::string_view::npos) {
            comma = text.size();
        }
        if (comma > at) {
            names.emplace_back(text.substr(at, comma - at));
        }
        at = comma + 1;
    }
    return names;
}

std::string JoinZoneNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ",") + name;
    }
    return text;
}

} // namespace tintora::sound::zones
