// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli ring, stop and emergency: requests to the process that rings, over the session bus
#include "cli_arguments.h"
#include "commands.h"
#include "runtime/bells_control_client.h"

#include <QCoreApplication>
#include <QList>
#include <QVariant>
#include <cstdio>
#include <filesystem>
#include <string>

namespace tintora::cli {

namespace {

constexpr int Refused = 1;
constexpr int NobodyRings = 3;
// Nine digits: what the parser takes as a whole number.
constexpr int MostRepeatSeconds = 999'999'999;

// Calls one method of the control interface; prints why it failed and returns the exit status.
int request(const char* command, const QString& method, const QList<QVariant>& arguments) {
    const ControlAnswer answer = callBellsControl(method, arguments);
    if (answer.outcome == ControlAnswer::Outcome::Done) {
        return 0;
    }
    std::fprintf(stderr, "tintora-cli %s: %s\n", command, answer.message.c_str());
    return answer.outcome == ControlAnswer::Outcome::Refused ? Refused : NobodyRings;
}

} // namespace

int runRing(int argc, char** argv) {
    CliArguments args(argc, argv, {{"--repeat", true}, {"--device", false}}, 1);
    const int repeatSeconds = args.number("--repeat", 1, MostRepeatSeconds, 0);
    if (args.operands().empty()) {
        args.fail("which bell or sound file? (NAME|FILE)");
    }
    if (!args.ok()) {
        return args.usageError();
    }
    QCoreApplication app(argc, argv);
    std::string asked = args.operands().front();
    // A path is made whole here: the process that rings has a working folder of its own.
    std::error_code ec;
    if (std::filesystem::exists(asked, ec)) {
        asked = std::filesystem::absolute(asked, ec).lexically_normal().string();
    }
    return request(
        "ring", QStringLiteral("RingNow"),
        {QString::fromStdString(asked), static_cast<uint>(repeatSeconds), args.flag("--device")});
}

int runStop(int argc, char** argv) {
    CliArguments args(argc, argv, {}, 0);
    if (!args.ok()) {
        return args.usageError();
    }
    QCoreApplication app(argc, argv);
    return request("stop", QStringLiteral("Stop"), {});
}

int runEmergency(int argc, char** argv) {
    CliArguments args(argc, argv, {}, 1);
    if (args.operands().empty()) {
        args.fail("which tone? (lockdown, evacuation or all-clear)");
    }
    if (!args.ok()) {
        return args.usageError();
    }
    QCoreApplication app(argc, argv);
    return request("emergency", QStringLiteral("StartEmergency"),
                   {QString::fromStdString(args.operands().front())});
}

} // namespace tintora::cli
