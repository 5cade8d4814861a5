// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli devices: lists the output devices as the "Set Sound Card" dialog numbers them
#include "cli_arguments.h"
#include "commands.h"
#include "sound/engine_audio_backend.h"
#include "sound/sound_devices.h"

#include <QCoreApplication>
#include <cstdio>

namespace tintora::cli {

// Lists the output devices as the "Set Sound Card" dialog does: number, TAB, display name.
int runDevices(int argc, char** argv) {
    if (const CliArguments args(argc, argv, {}); !args.ok()) {
        return args.usageError();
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
