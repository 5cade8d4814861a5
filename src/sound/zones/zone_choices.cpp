// SPDX-License-Identifier: GPL-3.0-or-later
// The zone side file: a first line, then one line per bell: its escaped name, TAB, its zones.
#include "sound/zones/zone_choices.h"

#include "core/files.h"
#include "sound/zones/zone.h"

#include <algorithm>
#include <cerrno>

namespace tintora::sound::zones {
namespace {

constexpr std::string_view FirstLine = "Tintora bell zones 1";
constexpr std::uint64_t MaxFileBytes = 4 * 1024 * 1024;

std::string escaped(std::string_view text) {
    std::string result;
    for (const char c : text) {
        switch (c) {
        case '\\':
            result += "\\\\";
            break;
        case '\t':
            result += "\\t";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        default:
            result += c;
        }
    }
    return result;
}

std::string unescaped(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            result += text[i];
            continue;
        }
        const char next = text[++i];
        result += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return result;
}

} // namespace

std::string ZoneChoicesPath(const std::string& bellFilePath) {
    return bellFilePath + ".zones";
}

ZoneChoicesReading ParseZoneChoices(std::string_view text) {
    ZoneChoicesReading reading;
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (number == 1) {
            if (line != FirstLine) {
                reading.problems.push_back(where + "this is not a list of bell zones");
                return reading;
            }
            continue;
        }
        if (line.empty()) {
            continue;
        }
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0 ||
            line.find('\t', tab + 1) != std::string_view::npos) {
            reading.problems.push_back(where + "\"" + std::string(line.substr(0, 40)) +
                                       "\" is not a bell's name and its zones");
            continue;
        }
        reading.bells.push_back(
            {unescaped(line.substr(0, tab)), SplitZoneNames(line.substr(tab + 1))});
    }
    return reading;
}

ZoneChoicesReading ReadZoneChoices(const std::string& path) {
    const WholeFile file = readWholeFile(path, MaxFileBytes);
    if (!file.bytes) {
        ZoneChoicesReading reading;
        if (file.error != ENOENT) {
            reading.problems.push_back("it cannot be read (" + std::to_string(file.error) + ")");
        }
        return reading;
    }
    return ParseZoneChoices(*file.bytes);
}

std::string ZoneChoicesText(const std::vector<BellZones>& bells) {
    std::string text(FirstLine);
    text += '\n';
    for (const BellZones& bell : bells) {
        text += escaped(bell.bell) + '\t' + JoinZoneNames(bell.zones) + '\n';
    }
    return text;
}

int WriteZoneChoices(const std::string& path, const std::vector<BellZones>& bells) {
    if (!ReadZoneChoices(path).problems.empty() && keepCopyOfDamagedFile(path).empty()) {
        return EIO;
    }
    return replaceFileAtomically(path, ZoneChoicesText(bells));
}

std::vector<std::string> ZonesOfBell(const std::vector<BellZones>& bells, std::string_view bell) {
    const auto found = std::find_if(bells.begin(), bells.end(),
                                    [&](const BellZones& entry) { return entry.bell == bell; });
    return found == bells.end() ? std::vector<std::string>{} : found->zones;
}

void SetZonesOfBell(std::vector<BellZones>& bells, const std::string& bell,
                    std::vector<std::string> zones) {
    std::erase_if(bells, [&](const BellZones& entry) { return entry.bell == bell; });
    if (!zones.empty()) {
        bells.push_back({bell, std::move(zones)});
    }
}

} // namespace tintora::sound::zones
