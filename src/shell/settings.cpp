// SPDX-License-Identifier: GPL-3.0-or-later
// Loading, importing and saving the settings through the registry store
#include "shell/settings.h"

#include "shell/app_paths.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace tintora {

namespace {

// Both memcpy and bit_cast keep the host's byte order, so building on a big-endian host is refused
// rather than writing the double in the wrong order.
static_assert(std::endian::native == std::endian::little,
              "autotime is stored as a little-endian IEEE double");

// Reads the DWORD as a two's-complement signed value, so that 0xFFFFFFFF gives -1 and negative
// ints saved through dword(int) come back unchanged.
int asInt(std::uint32_t dword) {
    return static_cast<int>(static_cast<std::int32_t>(dword));
}

// Readers for one value each; false when it is missing or of another type.
bool readInt(const RegistryStore& store, SettingPlace place, int& out) {
    // On a miss or a wrong type, out keeps its value, which is usually the default.
    const auto v = store.readDword(place.key, place.name);
    if (v) {
        out = asInt(*v);
    }
    return v.has_value();
}

bool readBool(const RegistryStore& store, SettingPlace place, bool& out) {
    const auto v = store.readDword(place.key, place.name);
    if (v) {
        out = *v != 0;
    }
    return v.has_value();
}

bool readText(const RegistryStore& store, SettingPlace place, std::string& out) {
    const auto v = store.readString(place.key, place.name);
    if (v) {
        out = *v;
    }
    return v.has_value();
}

// Anything but eight bytes of a finite double is of the wrong type: a NaN would never compare
// equal to a time of day.
bool readTime(const RegistryStore& store, SettingPlace place, TDateTime& out) {
    // A binary value of any length other than 8 bytes counts as the wrong type.
    const auto v = store.readBinary(place.key, place.name);
    if (!v || v->size() != sizeof(double)) {
        return false;
    }
    double value = 0;
    std::memcpy(&value, v->data(), sizeof value);
    if (!std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

// Gives the same 8 bytes that readTime copies back.
std::vector<std::uint8_t> timeBytes(TDateTime value) {
    const auto raw = std::bit_cast<std::array<std::uint8_t, sizeof(double)>>(value);
    return {raw.begin(), raw.end()};
}

void write(RegistryStore& user, SettingPlace place, const RegValue& value) {
    user.write(place.key, place.name, value);
}

// A negative int wraps, so -1 is stored as 0xFFFFFFFF and asInt undoes it.
RegValue dword(int value) {
    return RegValue::ofDword(static_cast<std::uint32_t>(value));
}

RegValue dword(bool value) {
    return RegValue::ofDword(value ? 1 : 0);
}

// Groups 1 and 2 of a load, shared with the legacy import.
void loadWindowAndTimeServer(Settings& s, const RegistryStore& store) {
    // Each group ends at its first missing or ill-typed value.
    (void)(readBool(store, SettingPlaces::AutoStart, s.AutoStart) &&
           readInt(store, SettingPlaces::TimeServerTO, s.TimeServerTO) &&
           readBool(store, SettingPlaces::autosynch, s.autosynch) &&
           readTime(store, SettingPlaces::autotime, s.autotime) &&
           readText(store, SettingPlaces::autoserver, s.autoserver));
    (void)(readInt(store, SettingPlaces::Status, s.Status) &&
           readInt(store, SettingPlaces::Height, s.Height) &&
           readInt(store, SettingPlaces::Width, s.Width) &&
           readInt(store, SettingPlaces::Left, s.Left) &&
           readInt(store, SettingPlaces::Top, s.Top));
    // Read on its own, so it loads even when a group before it ends early.
    readBool(store, SettingPlaces::dispevdesc, s.dispevdesc);
}

} // namespace

void SetDefaults(Settings& settings, const std::string& appDir) {
    // Every field is reset first, then the one field that is never stored is set.
    settings = Settings{};
    settings.BellFilePath = BellFilePath(appDir);
}

void LoadSettings(Settings& settings, RegistryStore& user) {
    // On a writable store both keys exist after this, even when none of their values do.
    user.openKey(ProductKey, true);
    user.openKey(MainKey, true);
    loadWindowAndTimeServer(settings, user);

    // Both results are kept so the code below can decide whether an older install wrote these
    // values.
    const bool dedicated = readBool(user, SettingPlaces::DedicatedSound, settings.DedicatedSound);
    const bool device = readInt(user, SettingPlaces::SoundDevice, settings.SoundDevice);
    if (!readText(user, SettingPlaces::SoundDeviceName, settings.SoundDeviceName)) {
        settings.SoundDeviceName.clear();
    }
    // Newer than every group; missing or out of range, it keeps its default.
    int limit = 0;
    // A missing or negative limit is ignored; for example, -5 leaves the default of 300.
    if (readInt(user, SettingPlaces::MissedBellLimit, limit) && limit >= 0) {
        settings.MissedBellLimit = limit;
    }
    if (!readText(user, SettingPlaces::Zones, settings.Zones)) {
        settings.Zones.clear();
    }
    if (!readText(user, SettingPlaces::RingZones, settings.RingZones)) {
        settings.RingZones.clear();
    }
    // If either sound value is missing, both are reset together.
    if (!dedicated || !device) {
        // Written by an install older than the sound-device choice.
        settings.DedicatedSound = false;
        settings.SoundDevice = 1;
        // Every value, including the ones just read, is written back and the file is saved; a
        // failed save is ignored and the loaded values stay in memory.
        SaveSettings(settings, user);
    }
}

void LoadLegacySettings(Settings& settings, const RegistryStore& machine) {
    loadWindowAndTimeServer(settings, machine);
}

bool SaveSettings(const Settings& s, RegistryStore& user) {
    // On a read-only store each write does nothing, and only the result of save comes back.
    write(user, SettingPlaces::AutoStart, dword(s.AutoStart));
    write(user, SettingPlaces::TimeServerTO, dword(s.TimeServerTO));
    write(user, SettingPlaces::autosynch, dword(s.autosynch));
    // Stored as the 8 raw bytes that readTime's size check expects.
    write(user, SettingPlaces::autotime, RegValue::ofBinary(timeBytes(s.autotime)));
    write(user, SettingPlaces::autoserver, RegValue::ofString(s.autoserver));
    write(user, SettingPlaces::DedicatedSound, dword(s.DedicatedSound));
    write(user, SettingPlaces::SoundDevice, dword(s.SoundDevice));
    write(user, SettingPlaces::SoundDeviceName, RegValue::ofString(s.SoundDeviceName));
    write(user, SettingPlaces::MissedBellLimit, dword(s.MissedBellLimit));
    write(user, SettingPlaces::Zones, RegValue::ofString(s.Zones));
    write(user, SettingPlaces::RingZones, RegValue::ofString(s.RingZones));
    write(user, SettingPlaces::Status, dword(s.Status));
    write(user, SettingPlaces::Height, dword(s.Height));
    write(user, SettingPlaces::Width, dword(s.Width));
    write(user, SettingPlaces::Left, dword(s.Left));
    write(user, SettingPlaces::Top, dword(s.Top));
    write(user, SettingPlaces::dispevdesc, dword(s.dispevdesc));
    return user.save();
}

SettingsSource LoadSettingsAtStart(Settings& settings, RegistryStore& user,
                                   const RegistryStore& machine) {
    // The user's key wins whenever it exists, even if the machine-wide key exists too.
    if (user.keyExists(ProductKeyProbe)) {
        LoadSettings(settings, user);
        return SettingsSource::User;
    }
    if (machine.keyExists(ProductKeyProbe)) {
        LoadLegacySettings(settings, machine);
        // The sound values keep their defaults; once this save succeeds, the next start takes the
        // User branch.
        SaveSettings(settings, user);
        return SettingsSource::Legacy;
    }
    // Saving the defaults creates the user's key, so later starts read it.
    SaveSettings(settings, user);
    return SettingsSource::Defaults;
}

SettingsSource StartSettings(Settings& settings, const std::string& appDir, RegistryStore& user,
                             RegistryStore& machine) {
    // The defaults come first, so any value the stores lack keeps its default.
    SetDefaults(settings, appDir);
    // A bad file is set aside and leaves its store empty, so the choice below falls through to the
    // next source.
    user.load();
    machine.load();
    return LoadSettingsAtStart(settings, user, machine);
}

} // namespace tintora
