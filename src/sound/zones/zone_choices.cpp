// SPDX-License-Identifier: GPL-3.0-or-later
// The zone side file: a first line, then one line per bell: its escaped name, TAB, its zones.
#include "sound/zones/zone_choices.h"

#include "core/files.h"
#include "core/tab_fields.h"
#include "sound/zones/zone.h"

#include <algorithm>
#include <cerrno>

namespace tintora::sound::zones {
namespace {

// The first line must equal this exactly, or the whole text is rejected.
constexpr std::string_view FirstLine = "Tintora bell zones 1";
// Upper size passed to readWholeFile.
constexpr std::uint64_t MaxFileBytes = 4 * 1024 * 1024;

} // namespace

std::string ZoneChoicesPath(const std::string& bellFilePath) {
    return bellFilePath + ".zones";
}

// A wrong first line stops parsing with that single problem and no bells; after it, bad lines are
// reported and skipped one by one.
ZoneChoicesReading ParseZoneChoices(std::string_view text) {
    ZoneChoicesReading reading;
    int number = 0;
    for (const std::string_view line : SplitLines(text)) {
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
        // Exactly one tab, not at the start; an empty zones part gives a bell with no zones.
        if (tab == std::string_view::npos || tab == 0 ||
            line.find('\t', tab + 1) != std::string_view::npos) {
            reading.problems.push_back(where + "\"" + std::string(line.substr(0, 40)) +
                                       "\" is not a bell's name and its zones");
            continue;
        }
        // Repeated bell names are all kept; ZonesOfBell returns the first.
        reading.bells.push_back(
            {UnescapeTabField(line.substr(0, tab)), SplitZoneNames(line.substr(tab + 1))});
    }
    return reading;
}

ZoneChoicesReading ReadZoneChoices(const std::string& path) {
    const WholeFile file = readWholeFile(path, MaxFileBytes);
    if (!file.bytes) {
        ZoneChoicesReading reading;
        // A missing file is not a problem; any other read error is reported with its errno number.
        if (file.error != ENOENT) {
            reading.problems.push_back("it cannot be read (" + std::to_string(file.error) + ")");
        }
        return reading;
    }
    return ParseZoneChoices(*file.bytes);
}

// The first line is always written, so an empty list still reads back without problems.
std::string ZoneChoicesText(const std::vector<BellZones>& bells) {
    std::string text(FirstLine);
    text += '\n';
    for (const BellZones& bell : bells) {
        text += EscapeTabField(bell.bell) + '\t' + JoinZoneNames(bell.zones) + '\n';
    }
    return text;
}

int WriteZoneChoices(const std::string& path, const std::vector<BellZones>& bells) {
    // If the existing file read with problems and no copy of it could be made, nothing is written.
    // A missing file reads cleanly and is simply created.
    if (!ReadZoneChoices(path).problems.empty() && keepCopyOfDamagedFile(path).empty()) {
        return EIO;
    }
    return replaceFileAtomically(path, ZoneChoicesText(bells));
}

std::vector<std::string> ZonesOfBell(const std::vector<BellZones>& bells, std::string_view bell) {
    const auto found = std::find_if(bells.begin(), bells.end(),
                                    [&](const BellZones& entry) { return entry.bell == bell; });
    // Returns a copy of the first matching entry's zones.
    return found == bells.end() ? std::vector<std::string>{} : found->zones;
}

void SetZonesOfBell(std::vector<BellZones>& bells, const std::string& bell,
                    std::vector<std::string> zones) {
    // Every entry for the bell is removed and the new one is appended at the end, so the bell's
    // place in the list can change.
    std::erase_if(bells, [&](const BellZones& entry) { return entry.bell == bell; });
    if (!zones.empty()) {
        bells.push_back({bell, std::move(zones)});
    }
}

} // namespace tintora::sound::zones
