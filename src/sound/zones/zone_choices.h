// SPDX-License-Identifier: GPL-3.0-or-later
// Which zones each bell rings in, kept in a file beside the bell file (its format stays as it is).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tintora::sound::zones {

// A bell (by its name, as the bell file names it) and the zones it rings in besides this computer.
struct BellZones {
    std::string bell;
    std::vector<std::string> zones;
    friend bool operator==(const BellZones&, const BellZones&) = default;
};

// The bell file's path + ".zones".
std::string ZoneChoicesPath(const std::string& bellFilePath);

struct ZoneChoicesReading {
    std::vector<BellZones> bells;
    // Each line that could not be read, naming it; the lines that could are kept.
    std::vector<std::string> problems;
};

// A missing file chooses no zones for any bell.
ZoneChoicesReading ReadZoneChoices(const std::string& path);
ZoneChoicesReading ParseZoneChoices(std::string_view text);
std::string ZoneChoicesText(const std::vector<BellZones>& bells);

// Replaces the file atomically; a file that was read with problems is first kept as a copy
// (path.bad, ...), so that nothing of it is lost. Returns 0 or the errno of the failure.
int WriteZoneChoices(const std::string& path, const std::vector<BellZones>& bells);

// The zones chosen for `bell`; none when it has no entry.
std::vector<std::string> ZonesOfBell(const std::vector<BellZones>& bells, std::string_view bell);
// Sets the bell's zones (none removes its entry).
void SetZonesOfBell(std::vector<BellZones>& bells, const std::string& bell,
                    std::vector<std::string> zones);

} // namespace tintora::sound::zones
