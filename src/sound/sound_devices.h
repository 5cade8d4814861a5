#pragma once

#include "core/log_sink.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tintora::sound {

// One output device as the "Set Sound Card" dialog lists it.
struct TNewACAudioDevice {
    std::string sounddevicename;     // display name, unique in the list
    std::string origsounddevicename; // the device's own name
    std::string sounddeviceguid;     // the device's identifier (the sound server's sink name)
    std::int32_t sounddeviceid = 0;  // device number: position in the list, from 0
};

// What the system reports for one output device.
struct RawSoundDevice {
    std::string name;
    std::string id;
};

// Name and identifier of device number 0, the system's default output (which follows the
// default as it changes).
inline const char* const PrimarySoundDriverName = "Primary Sound Driver";
inline const char* const PrimarySoundDriverId = "default";

// The device list, in enumeration order (index = device number), refilled by ListSoundDevices.
extern std::vector<TNewACAudioDevice> SoundDevices;

// Applies the uniqueness rule: every name that occurs more than once becomes
// name + "---" + identifier.
std::vector<TNewACAudioDevice> MakeSoundDeviceList(const std::vector<RawSoundDevice>& devices);

// The system's outputs: "Primary Sound Driver" first, then the sound server's outputs in their
// order; empty when there is no output at all. Needs a Qt application object.
std::vector<RawSoundDevice> EnumerateSoundOutputs();

// Refills SoundDevices from EnumerateSoundOutputs().
void ListSoundDevices();

// Index in SoundDevices of the first entry whose display name equals `name` exactly, after
// refilling the list when `refresh`; otherwise logs "Unable to find sound device: " + name and
// returns -1.
int FindSoundDevice(const std::string& name, bool refresh, LogSink& log);

} // namespace tintora::sound
