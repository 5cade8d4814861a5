// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli devices: lists the output devices as the "Set Sound Card" dialog numbers them
#include "commands.h"
#include "sound/engine_audio_backend.h"
#include "sound/sound_devices.h"

#include <QCoreApplication>
#include <cstdio>

namespace tintora::cli {

// Lists the output devices as the "Set Sound Card" dialog does: number, TAB, display name.
int runDevices(int argc, char** argv) {
    if (argc != 1) {
        std::fputs("Usage: tintora-cli devices\n", stderr);
        return 2;
    }
    QCoreApplication app(argc, argv);
    const auto devices = sound::listSoundDevices(*sound::createEngineAudioBackend());
    if (devices.empty()) {
        std::fputs("tintora-cli devices: no sound output device\n", stderr);
        return 1;
    }
    for (const sound::SoundDeviceEntry& device : devices) {
        std::printf("%d\t%s\n", device.sounddeviceid, device.sounddevicename.c_str());
    }
    return 0;
}

} // namespace tintora::cli
