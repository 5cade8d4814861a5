// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli play: rings one sound file through the bell player, optionally repeated
#include "commands.h"
#include "core/log_sink.h"
#include "core/records.h"
#include "sound/bell_player.h"
#include "sound/engine_audio_backend.h"

#include <QCoreApplication>
#include <QTimer>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace tintora::cli {

namespace {

struct PlayArgs {
    std::string file;
    std::optional<std::int32_t> repeat;
    std::optional<std::string> device;
};

std::optional<PlayArgs> parsePlayArgs(int argc, char** argv) {
    PlayArgs args;
    bool haveFile = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--repeat") == 0 && i + 1 < argc) {
            const char* text = argv[++i];
            const char* end = text + std::strlen(text);
            std::int32_t seconds = 0;
            const auto [ptr, ec] = std::from_chars(text, end, seconds);
            if (ec != std::errc() || ptr != end || seconds < 0) {
                return std::nullopt;
            }
            args.repeat = seconds;
        } else if (std::strcmp(arg, "--device") == 0 && i + 1 < argc) {
            args.device = argv[++i];
        } else if (arg[0] != '-' && !haveFile) {
            args.file = arg;
            haveFile = true;
        } else {
            return std::nullopt;
        }
    }
    return haveFile ? std::optional(args) : std::nullopt;
}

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
    const std::optional<PlayArgs> args = parsePlayArgs(argc, argv);
    if (!args) {
        std::fputs("Usage: tintora-cli play FILE [--repeat SECONDS] [--device NAME]\n", stderr);
        return 2;
    }
    QCoreApplication app(argc, argv);

    StderrLog log;
    sound::SoundSettings settings;
    settings.DedicatedSound = args->device.has_value();
    settings.SoundDeviceName = args->device.value_or("");
    sound::BellPlayer player(sound::createEngineAudioBackend(), log);
    player.applySettings(settings);

    RingingBell bell;
    bell.sound.wavfile = args->file;
    bell.sound.wavtype = args->repeat ? SndTypes::RepeatM : SndTypes::Once;
    bell.sound.reptimes = args->repeat.value_or(0);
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
