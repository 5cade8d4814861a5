// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli play: rings one sound file through the bell player, optionally repeated
#include "cli_arguments.h"
#include "commands.h"
#include "core/log_sink.h"
#include "core/records.h"
#include "sound/bell_player.h"
#include "sound/engine_audio_backend.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <string>

namespace tintora::cli {

namespace {

// Nine digits: what the parser takes as a whole number.
constexpr int MostRepeatSeconds = 999'999'999;

// Every line the player logs goes to stderr. Any line after the start line reports a failure,
// except a chosen device that is gone: the bell then plays on the default one.
class StderrLog final : public LogSink {
public:
    void WriteLog(const std::string& text) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        if (++lines > 1 && text.rfind("Unable to find sound device: ", 0) != 0) {
            failed = true;
        }
    }
    int lines = 0;
    bool failed = false;
};

constexpr int PollMs = 50;

} // namespace

// Plays a sound as a bell with that sound would, and returns when the bell has ended.
int runPlay(int argc, char** argv) {
    CliArguments args(argc, argv, {{"--repeat", true}, {"--device", true}}, 1);
    const bool repeated = args.flag("--repeat");
    const int repeatSeconds = args.number("--repeat", 0, MostRepeatSeconds, 0);
    if (args.operands().empty()) {
        args.fail("which sound file? (FILE)");
    }
    if (!args.ok()) {
        return args.usageError();
    }
    const std::optional<std::string> device = args.value("--device");
    QCoreApplication app(argc, argv);

    StderrLog log;
    sound::SoundSettings settings;
    settings.DedicatedSound = device.has_value();
    settings.SoundDeviceName = device.value_or("");
    sound::BellPlayer player(sound::createEngineAudioBackend(), log);
    player.applySettings(settings);

    RingingBell bell;
    bell.sound.wavfile = args.operands().front();
    bell.sound.wavtype = repeated ? SndTypes::RepeatM : SndTypes::Once;
    bell.sound.reptimes = repeatSeconds;
    player.ring(bell);

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (player.state() == sound::PlayerState::Idle && !player.timersActive()) {
            poll.stop();
            app.quit();
        }
    });
    poll.start(PollMs);
    app.exec();
    return log.failed ? 1 : 0;
}

} // namespace tintora::cli
