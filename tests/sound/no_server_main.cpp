// SPDX-License-Identifier: GPL-3.0-or-later
// Test main for the tests that run with no sound server at all
#include "audio_sandbox.h"
#include "sound/engine_audio_backend.h"

#include <QApplication>
#include <gtest/gtest.h>

// The tests of this executable run with no sound server at all.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    tintora::test::useMissingSoundServer();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
