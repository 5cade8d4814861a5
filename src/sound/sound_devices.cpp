// SPDX-License-Identifier: GPL-3.0-or-later
// The numbered output device list, default output first, with unique display names
#include "sound/sound_devices.h"

#include "sound/audio_backend.h"

#include <algorithm>

namespace tintora::sound {

std::vector<SoundDeviceEntry> soundDeviceList(const std::vector<OutputDevice>& outputs) {
    std::vector<SoundDeviceEntry> list;
    // No outputs at all means no list, not even the default entry.
    if (outputs.empty()) {
        return list;
    }
    // The default output takes number 0 under DefaultOutputId, so real outputs are numbered from
    // 1.
    std::vector<OutputDevice> devices{{DefaultOutputId, PrimarySoundDriverName}};
    devices.insert(devices.end(), outputs.begin(), outputs.end());
    list.resize(devices.size());
    for (std::size_t n = 0; n < devices.size(); ++n) {
        SoundDeviceEntry& dev = list[n];
        dev.sounddevicename = devices[n].description;
        dev.origsounddevicename = devices[n].description;
        dev.sounddeviceguid = devices[n].id;
        dev.sounddeviceid = static_cast<std::int32_t>(n);
        // Each entry is compared with every earlier original name, and on a match both get the
        // identifier suffix: two "HDMI" with ids a and b become "HDMI---a" and "HDMI---b". Since
        // the suffix is built from the original name, a third match rewrites earlier entries to
        // the same text.
        for (std::size_t m = 0; m < n; ++m) {
            if (list[m].origsounddevicename == dev.sounddevicename) {
                list[m].sounddevicename =
                    list[m].origsounddevicename + "---" + list[m].sounddeviceguid;
                dev.sounddevicename = dev.origsounddevicename + "---" + dev.sounddeviceguid;
            }
        }
    }
    return list;
}

std::vector<SoundDeviceEntry> listSoundDevices(const AudioBackend& audio) {
    return soundDeviceList(audio.outputDevices());
}

const SoundDeviceEntry* findSoundDevice(const std::vector<SoundDeviceEntry>& devices,
                                        const std::string& name) {
    const auto it = std::find_if(devices.begin(), devices.end(), [&](const SoundDeviceEntry& d) {
        return d.sounddevicename == name;
    });
    // The pointer points into `devices` and stays valid only while that vector is unchanged.
    return it == devices.end() ? nullptr : &*it;
}

} // namespace tintora::sound
