// SPDX-License-Identifier: GPL-3.0-or-later
// The output device list as the "Set Sound Card" dialog and tintora-cli show it
#pragma once

#include "sound/output_device.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tintora::sound {

class AudioBackend;

// One output device as the "Set Sound Card" dialog and `tintora-cli devices` list it.
struct SoundDeviceEntry {
    std::string sounddevicename;     // display name, unique in the list
    std::string origsounddevicename; // the device's own name
    std::string sounddeviceguid;     // the device's identifier (an OutputDevice id)
    std::int32_t sounddeviceid = 0;  // device number: position in the list, from 0
};

// Name of device number 0, the system's default output (which follows the default as it changes).
inline const char* const PrimarySoundDriverName = "Primary Sound Driver";

// The numbered device list: "Primary Sound Driver" first, then `outputs` in their order; empty when
// there is no output at all. Every name that occurs more than once becomes
// name + "---" + identifier, so that each display name is unique and stays the same.
std::vector<SoundDeviceEntry> soundDeviceList(const std::vector<OutputDevice>& outputs);

// The list for the sound server's outputs as they are now.
std::vector<SoundDeviceEntry> listSoundDevices(const AudioBackend& audio);

// The first entry whose display name equals `name` exactly (case and spaces count), or null.
const SoundDeviceEntry* findSoundDevice(const std::vector<SoundDeviceEntry>& devices,
                                        const std::string& name);

} // namespace tintora::sound
