// SPDX-License-Identifier: GPL-3.0-or-later
// Starts and stops the chronyd fixture on a free loopback port and waits until it serves
#include "ntp_sandbox.h"

#include "clock/sntp_client.h"
#include "fake_ntp_server.h"

#include <QProcess>
#include <QStringList>
#include <chrono>
#include <thread>

namespace tintora::test {

namespace {

// ScriptTimeoutMs bounds each run of the fixture script. ReadyTimeout bounds the whole wait for a
// usable reply after the start.
constexpr int ScriptTimeoutMs = 30'000;
constexpr auto ReadyTimeout = std::chrono::seconds(30);

// Returns an empty string on success, or a message. A script that runs past the time-out is killed
// and reaped so it does not outlive the call. A crash or a non-zero exit reports the script's
// standard error.
QString runFixture(const QString& command, std::uint16_t port) {
    QProcess process;
    process.start(QStringLiteral(TINTORA_NTP_SANDBOX), {command, QString::number(port)});
    if (!process.waitForFinished(ScriptTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("ntp-sandbox %1 did not end").arg(command);
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return QStringLiteral("ntp-sandbox %1 failed: %2")
            .arg(command, QString::fromUtf8(process.readAllStandardError()));
    }
    return {};
}

} // namespace

// The stop runs only once start has got past the script's start command; a failed start has
// already run its own stop.
NtpSandbox::~NtpSandbox() {
    if (started_) {
        runFixture(QStringLiteral("stop"), port_);
    }
}

std::string NtpSandbox::start() {
    // The sandbox is started on a UDP port from closedUdpPort, which the other tests use for a
    // port with nothing listening.
    port_ = closedUdpPort();
    if (const QString error = runFixture(QStringLiteral("start"), port_); !error.isEmpty()) {
        // A start that fails may have left part of the server running, so stop is run before the
        // error is returned.
        runFixture(QStringLiteral("stop"), port_);
        return error.toStdString();
    }
    started_ = true;
    // chronyd answers "not synchronised" until its local reference takes over.
    const std::string server = "127.0.0.1:" + std::to_string(port_);
    const auto deadline = std::chrono::steady_clock::now() + ReadyTimeout;
    std::string last;
    // Each query waits up to 1 s, with a 100 ms pause between tries. The last refusal message is
    // kept so the time-out error can say why the server was still unusable.
    while (std::chrono::steady_clock::now() < deadline) {
        const clock::SntpResult reply = clock::querySntp(server, std::chrono::seconds(1));
        if (reply.status == clock::SntpResult::Status::Usable) {
            return {};
        }
        last = reply.message;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "chronyd on " + server + " gave no usable reply within 30 s: " + last;
}

} // namespace tintora::test
