// SPDX-License-Identifier: GPL-3.0-or-later
// The built programs as separate processes on one program folder and a private sound server.
#pragma once

#include "audio_sandbox.h"
#include "core/clock.h"
#include "core/schedule_test_support.h"
#include "core/tdatetime.h"
#include "shell/log_writer.h"
#include "shell_fixture.h"

#include <QProcess>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace tintora::test {

// The base of the end-to-end tests: a program folder in a temporary folder with private settings
// and runtime folders, a private sound server, the processes a test starts (killed at its end if
// still running) and the log they write.
class ProgramProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string audioProblem = audio.start();
        ASSERT_EQ(audioProblem, "") << "private sound server";
        std::filesystem::create_directories(appDir());
        std::filesystem::create_directories(dir / "run");
        ::chmod((dir / "run").c_str(), 0700);
    }
    void TearDown() override {
        for (auto& process : processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(10000);
            }
        }
    }

    // A bell rung once, `secondsAhead` from now (whole seconds), playing `wav`.
    static AlRec bellIn(int secondsAhead, const std::string& name, const std::string& wav) {
        const std::int64_t moment = (toMillis(SystemClock().now()) / 1000 + secondsAhead) * 1000;
        AlRec bell = daily(1, dateOf(fromMillis(moment)), timeOf(fromMillis(moment)));
        bell.alname = name;
        bell.tm.AlEndType = AlarmRepTypes::Individual;
        bell.mu.wavfile = wav;
        return bell;
    }
    static std::int64_t momentOf(const AlRec& bell) {
        return toMillis(bell.tm.AlStartDate + bell.tm.AlTime);
    }

    std::string appDir() const { return dir.path() + "/app/"; }
    std::string bellFile() const { return appDir() + "tnfile.ini"; }

    // `base` with the program folder and private settings, data and runtime folders.
    QProcessEnvironment
    environment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const {
        base.insert(QStringLiteral("TINTORA_APPDIR"), QString::fromStdString(appDir()));
        base.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(dir / "config"));
        base.insert(QStringLiteral("XDG_CONFIG_DIRS"), QString::fromStdString(dir / "etc"));
        base.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(dir / "data"));
        base.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(dir / "run"));
        return base;
    }
    QProcess& start(const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& env,
                    QProcess::ProcessChannelMode channels = QProcess::SeparateChannels) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(channels);
        process->start(program, arguments);
        EXPECT_TRUE(process->waitForStarted(10000));
        processes.push_back(std::move(process));
        return *processes.back();
    }

    std::string logText() const {
        std::string all;
        for (const std::string& name : listLogFiles(appDir() + "logs")) {
            all += readFile(appDir() + "logs/" + name);
        }
        return all;
    }
    std::size_t logCount(const std::string& text) const {
        const std::string log = logText();
        std::size_t count = 0;
        for (std::size_t at = log.find(text); at != std::string::npos;
             at = log.find(text, at + 1)) {
            ++count;
        }
        return count;
    }
    bool waitForLog(const std::string& text, std::size_t count = 1, int timeoutMs = 20000) {
        return QTest::qWaitFor([&] { return logCount(text) >= count; }, timeoutMs);
    }
    // The moment of the last line holding `text` ("[yyyy-mm-dd hh:nn:ss.zzz] Message: ...").
    std::optional<std::int64_t> loggedMillis(const std::string& text) const {
        const std::string log = logText();
        const std::size_t at = log.rfind(text);
        if (at == std::string::npos) {
            return std::nullopt;
        }
        int y, mo, d, h, mi, s, ms;
        if (std::sscanf(log.c_str() + log.rfind('[', at), "[%d-%d-%d %d:%d:%d.%d]", &y, &mo, &d, &h,
                        &mi, &s, &ms) != 7) {
            return std::nullopt;
        }
        return toMillis(encodeDate(y, mo, d) + encodeTime(h, mi, s, ms));
    }

    AudioSandbox audio;
    TempFolder dir;
    std::vector<std::unique_ptr<QProcess>> processes;
};

} // namespace tintora::test
