// SPDX-License-Identifier: GPL-3.0-or-later
// Every setting with its default and where it is stored in the registry tree
#pragma once

#include "core/tdatetime.h"
#include "shell/registry_store.h"

#include <string>
#include <string_view>

namespace tintora {

// Registry keys of the settings. Both spellings lie in the same tree.
inline constexpr std::string_view ProductKey = "\\SOFTWARE\\Tintora";
inline constexpr std::string_view MainKey = "\\Software\\Tintora\\Main";
// What start-up tests to choose the settings source.
inline constexpr std::string_view ProductKeyProbe = "SOFTWARE\\Tintora";

// Where one setting is stored: its registry key and value name.
struct SettingPlace {
    std::string_view key;
    std::string_view name;
};

// The one table of the settings' registry names, for loading, the legacy import and saving.
namespace SettingPlaces {
inline constexpr SettingPlace AutoStart{ProductKey, "AutoStart"};
inline constexpr SettingPlace TimeServerTO{ProductKey, "TimeServerTO"};
inline constexpr SettingPlace autosynch{ProductKey, "autosynch"};
inline constexpr SettingPlace autotime{ProductKey, "autotime"};
inline constexpr SettingPlace autoserver{ProductKey, "autoserver"};
inline constexpr SettingPlace DedicatedSound{ProductKey, "DedicatedSound"};
inline constexpr SettingPlace SoundDevice{ProductKey, "SoundDevice"};
inline constexpr SettingPlace SoundDeviceName{ProductKey, "SoundDeviceName"};
inline constexpr SettingPlace MissedBellLimit{ProductKey, "MissedBellLimit"};
inline constexpr SettingPlace Zones{ProductKey, "Zones"};
inline constexpr SettingPlace RingZones{ProductKey, "RingZones"};
inline constexpr SettingPlace Status{MainKey, "Status"};
inline constexpr SettingPlace Height{MainKey, "Height"};
inline constexpr SettingPlace Width{MainKey, "Width"};
inline constexpr SettingPlace Left{MainKey, "Left"};
inline constexpr SettingPlace Top{MainKey, "Top"};
inline constexpr SettingPlace dispevdesc{MainKey, "dispevdesc"};
} // namespace SettingPlaces

// Every setting, named like its registry value, with its default.
struct Settings {
    // product key
    bool AutoStart = true;       // DWORD 0/1
    int TimeServerTO = 30;       // DWORD, seconds; stored, never acted on
    bool autosynch = false;      // DWORD 0/1
    TDateTime autotime = 0;      // binary, 8 bytes: IEEE double
    std::string autoserver;      // string
    bool DedicatedSound = false; // DWORD 0/1
    int SoundDevice = 1;         // DWORD
    std::string SoundDeviceName; // string
    // DWORD, seconds: a bell overdue by more than this (after a sleep or a clock set forward)
    // is logged as missed instead of ringing; 0 rings up to six overdue bells at once.
    int MissedBellLimit = 300;
    // string: the zones of network speakers, one a line (sound/zones/zone.h); none by default.
    std::string Zones;
    // string: the zones every bell rings in ("Set Sound Card", Ring in), separated by commas.
    std::string RingZones;
    // Main key
    int Status = 0;         // DWORD; 1 when last closed maximised
    int Height = 400;       // DWORD
    int Width = 440;        // DWORD
    int Left = 50;          // DWORD
    int Top = 50;           // DWORD
    bool dispevdesc = true; // DWORD 0/1; stored, never acted on

    // Not stored: set by SetDefaults from the program folder.
    std::string BellFilePath;

    friend bool operator==(const Settings&, const Settings&) = default;
};

// Every value to its default; BellFilePath := appDir + "tnfile.ini".
void SetDefaults(Settings& settings, const std::string& appDir);

// Reads the three groups from the user's store. A missing or ill-typed value ends its group
// silently (the rest keep their values); missing sound values are reset and a full save follows.
void LoadSettings(Settings& settings, RegistryStore& user);

// Groups 1 and 2 of LoadSettings from the machine-wide store; the sound values are not read.
void LoadLegacySettings(Settings& settings, const RegistryStore& machine);

// Writes every value to the user's store in the fixed order and saves its file. Callers do not
// have to check the result; false when the file could not be written.
bool SaveSettings(const Settings& settings, RegistryStore& user);

// The settings source chosen at start-up: the user's product key when it exists (load), else
// the machine-wide one (legacy import, then save), else the defaults (save). Expects
// SetDefaults to have run.
enum class SettingsSource { User, Legacy, Defaults };
SettingsSource LoadSettingsAtStart(Settings& settings, RegistryStore& user,
                                   const RegistryStore& machine);

// The whole start of a process's settings: the defaults for the program folder `appDir`, both
// stores loaded from their files, then LoadSettingsAtStart.
SettingsSource StartSettings(Settings& settings, const std::string& appDir, RegistryStore& user,
                             RegistryStore& machine);

} // namespace tintora
