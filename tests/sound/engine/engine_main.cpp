// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the engine's tests against a private sound server of the kind named by
// TINTORA_SOUND_SERVER (pulseaudio, the default, or pipewire), started before any test.
#include "audio_sandbox.h"

#include <QCoreApplication>
#include <cstdio>
#include <gtest/gtest.h>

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
    int status = 0;
    {
        QCoreApplication app(argc, argv);
        status = RUN_ALL_TESTS();
    }
    sandbox.stop();
    return status;
}
