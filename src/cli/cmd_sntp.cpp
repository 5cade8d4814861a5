// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli sntp: asks a time server once and, with --set, steps the clock
#include "cli_arguments.h"
#include "clock/sntp_client.h"
#include "clock/system_clock_setter.h"
#include "commands.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <string>

namespace tintora::cli {

namespace {

// Exit statuses of this command: 1 when no usable reply came or the clock could not be stepped, 2
// on a name or socket error, as the command table's help for sntp states.
constexpr int ExitNoUsableReply = 1;
constexpr int ExitError = 2;

int fail(int status, const std::string& message) {
    std::fprintf(stderr, "tintora-cli sntp: %s\n", message.c_str());
    return status;
}

} // namespace

int runSntp(int argc, char** argv) {
    CliArguments args(argc, argv, {{"--set", false}}, 1);
    if (args.operands().empty()) {
        args.fail("which time server? (SERVER)");
    }
    if (!args.ok()) {
        return args.usageError();
    }
    const std::string& server = args.operands().front();
    const bool set = args.flag("--set");

    // A single exchange with the server. The switch below handles each of the three statuses, and
    // only Usable goes on to print.
    const clock::SntpResult reply = clock::querySntp(server);
    switch (reply.status) {
    case clock::SntpResult::Status::Error:
        return fail(ExitError, reply.message);
    case clock::SntpResult::Status::NoUsableReply:
        return fail(ExitNoUsableReply, reply.message);
    case clock::SntpResult::Status::Usable:
        break;
    }
    // The offset is printed with a sign and both values to six decimals of a second. The flush
    // puts the report out before any attempt to step the clock.
    std::printf("server: %s\nstratum: %d\noffset: %+.6f s\ndelay: %.6f s\n", reply.server.c_str(),
                reply.stratum, reply.offset, reply.delay);
    std::fflush(stdout);
    if (!set) {
        return 0;
    }
    // The D-Bus path of the setter wants an application object.
    QCoreApplication app(argc, argv);
    clock::SystemClockSetter setter;
    // The offset arrives as double seconds and is rounded to the nearest nanosecond, for example
    // 0.0000000014 s becomes 1 ns.
    const auto offset =
        std::chrono::round<std::chrono::nanoseconds>(std::chrono::duration<double>(reply.offset));
    const clock::ClockSetResult step = setter.stepBy(offset);
    // A refused step shares exit status 1 with a missing reply. Its message comes from the setter.
    if (!step.set) {
        return fail(ExitNoUsableReply, step.message);
    }
    std::fprintf(stderr, "tintora-cli sntp: clock stepped by %+.6f s\n", reply.offset);
    return 0;
}

} // namespace tintora::cli
