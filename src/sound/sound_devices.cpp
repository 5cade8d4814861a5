#include "sound/sound_devices.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace tintora::sound {

std::vector<TNewACAudioDevice> SoundDevices;

std::vector<TNewACAudioDevice> MakeSoundDeviceList(const std::vector<RawSoundDevice>& devices) {
    std::vector<TNewACAudioDevice> list(devices.size());
    for (std::size_t n = 0; n < devices.size(); ++n) {
        TNewACAudioDevice& dev = list[n];
        dev.sounddevicename = devices[n].name;
        dev.origsounddevicename = devices[n].name;
        dev.sounddeviceguid = devices[n].id;
        dev.sounddeviceid = static_cast<std::int32_t>(n);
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

std::vector<RawSoundDevice> EnumerateSoundOutputs() {
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    std::vector<RawSoundDevice> devices;
    if (outputs.isEmpty()) {
        return devices;
    }
    devices.push_back({PrimarySoundDriverName, PrimarySoundDriverId});
    for (const QAudioDevice& out : outputs) {
        devices.push_back({out.description().toStdString(), out.id().toStdString()});
    }
    return devices;
}

void ListSoundDevices() {
    SoundDevices = MakeSoundDeviceList(EnumerateSoundOutputs());
}

int FindSoundDevice(const std::string& name, bool refresh, LogSink& log) {
    if (refresh) {
        ListSoundDevices();
    }
    for (std::size_t i = 0; i < SoundDevices.size(); ++i) {
        if (SoundDevices[i].sounddevicename == name) {
            return static_cast<int>(i);
        }
    }
    log.WriteLog("Unable to find sound device: " + name);
    return -1;
}

} // namespace tintora::sound
