// SPDX-License-Identifier: GPL-3.0-or-later
// Test main that gives each test executable its own private sound server
#include "audio_sandbox.h"
#include "sound/engine_audio_backend.h"

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>

// Every test of this executable runs against its own private sound server of the kind named by
// TINTORA_SOUND_SERVER (pulseaudio, the default, or pipewire), started before the application
// object and the sound libraries exist, and stopped at the end.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    using tintora::test::AudioSandbox;
    AudioSandbox sandbox(qgetenv("TINTORA_SOUND_SERVER") == "pipewire"
                             ? AudioSandbox::Server::PipeWire
                             : AudioSandbox::Server::PulseAudio);
    if (!::testing::GTEST_FLAG(list_tests)) {
        const std::string problem = sandbox.start();
        if (!problem.empty()) {
            std::fprintf(stderr, "The private sound server did not start: %s\n", problem.c_str());
            return 1;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int status = 0;
    {
        QApplication app(argc, argv);
        status = RUN_ALL_TESTS();
    }
    sandbox.stop();
    return status;
}
