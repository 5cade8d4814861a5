// SPDX-License-Identifier: GPL-3.0-or-later
// The Zones setting in the user's registry store, and a check of each zone's server.
#include "zone_settings.h"

#include "shell/app_paths.h"
#include "shell/registry_store.h"
#include "shell/settings.h"

#include <cstdio>
#include <future>

namespace tintora::cli {

using sound::zones::Zone;

std::vector<Zone> readZoneSettings(const std::string& command) {
    RegistryStore user(userRegistryPath(), "HKEY_CURRENT_USER", false);
    user.load();
    const auto text = user.readString(SettingPlaces::Zones.key, SettingPlaces::Zones.name);
    const sound::zones::ZoneListReading reading = sound::zones::ParseZones(text.value_or(""));
    for (const std::string& problem : reading.problems) {
        std::fprintf(stderr, "tintora-cli %s: %s\n", command.c_str(), problem.c_str());
    }
    return reading.zones;
}

std::string storeZoneSettings(const std::vector<Zone>& zones) {
    RegistryStore user(userRegistryPath(), "HKEY_CURRENT_USER", true);
    user.load();
    user.openKey(SettingPlaces::Zones.key, true);
    user.write(SettingPlaces::Zones.key, SettingPlaces::Zones.name,
               RegValue::ofString(sound::zones::ZonesText(zones)));
    std::string error;
    return user.save(&error) ? std::string() : "cannot store the settings: " + error;
}

std::vector<sound::zones::StreamReport> checkZones(const std::vector<Zone>& zones) {
    // Side by side: a server that does not answer costs its time limit once, not once per zone.
    std::vector<std::future<sound::zones::StreamReport>> asked;
    for (const Zone& zone : zones) {
        asked.push_back(std::async(std::launch::async, [zone] {
            return sound::zones::QueryStreamReport(zone, std::chrono::milliseconds(1500));
        }));
    }
    std::vector<sound::zones::StreamReport> reports;
    for (auto& answer : asked) {
        reports.push_back(answer.get());
    }
    return reports;
}

} // namespace tintora::cli
