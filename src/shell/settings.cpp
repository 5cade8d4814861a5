#include "shell/settings.h"

#include "shell/app_paths.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace tintora {

namespace {

static_assert(std::endian::native == std::endian::little,
              "autotime is stored as a little-endian IEEE double");

int asInt(std::uint32_t dword) {
    return static_cast<int>(static_cast<std::int32_t>(dword));
}

// Readers for one value each; false when it is missing or of another type.
bool readInt(const RegistryStore& store, std::string_view key, std::string_view name, int& out) {
    const auto v = store.readDword(key, name);
    if (v) {
        out = asInt(*v);
    }
    return v.has_value();
}

bool readBool(const RegistryStore& store, std::string_view key, std::string_view name, bool& out) {
    const auto v = store.readDword(key, name);
    if (v) {
        out = *v != 0;
    }
    return v.has_value();
}

bool readText(const RegistryStore& store, std::string_view key, std::string_view name,
              std::string& out) {
    const auto v = store.readString(key, name);
    if (v) {
        out = *v;
    }
    return v.has_value();
}

// Anything but eight bytes of a finite double is of the wrong type: a NaN would never compare
// equal to a time of day.
bool readTime(const RegistryStore& store, std::string_view key, std::string_view name,
              TDateTime& out) {
    const auto v = store.readBinary(key, name);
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

std::vector<std::uint8_t> timeBytes(TDateTime value) {
    const auto raw = std::bit_cast<std::array<std::uint8_t, sizeof(double)>>(value);
    return {raw.begin(), raw.end()};
}

RegValue dword(int value) {
    return RegValue::ofDword(static_cast<std::uint32_t>(value));
}

RegValue dword(bool value) {
    return RegValue::ofDword(value ? 1 : 0);
}

// Groups 1 and 2 of a load, shared with the legacy import.
void loadWindowAndTimeServer(Settings& s, const RegistryStore& store) {
    // Each group ends at its first missing or ill-typed value.
    (void)(readBool(store, ProductKey, "AutoStart", s.AutoStart) &&
           readInt(store, ProductKey, "TimeServerTO", s.TimeServerTO) &&
           readBool(store, ProductKey, "autosynch", s.autosynch) &&
           readTime(store, ProductKey, "autotime", s.autotime) &&
           readText(store, ProductKey, "autoserver", s.autoserver));
    (void)(readInt(store, MainKey, "Status", s.Status) &&
           readInt(store, MainKey, "Height", s.Height) &&
           readInt(store, MainKey, "Width", s.Width) && readInt(store, MainKey, "Left", s.Left) &&
           readInt(store, MainKey, "Top", s.Top));
    readBool(store, MainKey, "dispevdesc", s.dispevdesc);
}

} // namespace

void SetDefaults(Settings& settings, const std::string& appDir) {
    settings = Settings{};
    settings.BellFilePath = BellFilePath(appDir);
}

void LoadSettings(Settings& settings, RegistryStore& user) {
    user.openKey(ProductKey, true);
    user.openKey(MainKey, true);
    loadWindowAndTimeServer(settings, user);

    const bool dedicated = readBool(user, ProductKey, "DedicatedSound", settings.DedicatedSound);
    const bool device = readInt(user, ProductKey, "SoundDevice", settings.SoundDevice);
    if (!readText(user, ProductKey, "SoundDeviceName", settings.SoundDeviceName)) {
        settings.SoundDeviceName.clear();
    }
    if (!dedicated || !device) {
        // Written by an install older than the sound-device choice.
        settings.DedicatedSound = false;
        settings.SoundDevice = 1;
        SaveSettings(settings, user);
    }
}

void LoadLegacySettings(Settings& settings, const RegistryStore& machine) {
    loadWindowAndTimeServer(settings, machine);
}

bool SaveSettings(const Settings& s, RegistryStore& user) {
    user.write(ProductKey, "AutoStart", dword(s.AutoStart));
    user.write(ProductKey, "TimeServerTO", dword(s.TimeServerTO));
    user.write(ProductKey, "autosynch", dword(s.autosynch));
    user.write(ProductKey, "autotime", RegValue::ofBinary(timeBytes(s.autotime)));
    user.write(ProductKey, "autoserver", RegValue::ofString(s.autoserver));
    user.write(ProductKey, "DedicatedSound", dword(s.DedicatedSound));
    user.write(ProductKey, "SoundDevice", dword(s.SoundDevice));
    user.write(ProductKey, "SoundDeviceName", RegValue::ofString(s.SoundDeviceName));
    user.write(MainKey, "Status", dword(s.Status));
    user.write(MainKey, "Height", dword(s.Height));
    user.write(MainKey, "Width", dword(s.Width));
    user.write(MainKey, "Left", dword(s.Left));
    user.write(MainKey, "Top", dword(s.Top));
    user.write(MainKey, "dispevdesc", dword(s.dispevdesc));
    return user.save();
}

SettingsSource LoadSettingsAtStart(Settings& settings, RegistryStore& user,
                                   const RegistryStore& machine) {
    if (user.keyExists(ProductKeyProbe)) {
        LoadSettings(settings, user);
        return SettingsSource::User;
    }
    if (machine.keyExists(ProductKeyProbe)) {
        LoadLegacySettings(settings, machine);
        SaveSettings(settings, user);
        return SettingsSource::Legacy;
    }
    SaveSettings(settings, user);
    return SettingsSource::Defaults;
}

} // namespace tintora
