// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of tintora-cli sntp against the fake server: its output, exit statuses and reasons
#include "fake_ntp_server.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tintora::test {
namespace {

struct CliRun {
    int status;
    QString out;
    QString err;
};

// Runs the CLI binary at the path TINTORA_CLI with "sntp" before the arguments. It waits up to 30
// seconds; on a timeout the test fails but still returns whatever output was read.
CliRun cli(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(TINTORA_CLI), QStringList{QStringLiteral("sntp")} + args);
    EXPECT_TRUE(process.waitForFinished(30'000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(CliSntp, PrintsTheExchange) {
    FakeNtpServer server(aheadBy(2.5));
    const CliRun run = cli({QString::fromStdString(server.server())});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QRegularExpression lines(QStringLiteral("^server: 127\\.0\\.0\\.1:%1\nstratum: 2\n"
                                                  "offset: \\+2\\.[45]\\d{5} s\n"
                                                  "delay: 0\\.\\d{6} s\n$")
                                       .arg(server.server().substr(10).c_str()));
    EXPECT_TRUE(lines.match(run.out).hasMatch()) << run.out.toStdString();
    EXPECT_EQ(run.err, "");
}

TEST(CliSntp, ExitStatusesAndReasons) {
    // Byte 1 of the reply is the stratum; 16 lies outside the accepted 1 to 15 and exits 1.
    FakeNtpServer stratum16(spoiled([](auto& p) { p[1] = 16; }));
    const QString refused = QStringLiteral("127.0.0.1:%1").arg(closedUdpPort());
    const QString usage = QStringLiteral("Usage: tintora-cli sntp SERVER [--set]\n");
    struct Case {
        QStringList args;
        int status;
        QString err;
    };
    // Exit 1 is an unusable reply; exit 2 covers network errors and usage errors, which also print
    // the usage line.
    const Case cases[] = {
        {{QString::fromStdString(stratum16.server())},
         1,
         "tintora-cli sntp: no usable reply (the reply's stratum is 16, not 1 to 15)\n"},
        {{refused}, 2, "tintora-cli sntp: Connection refused\n"},
        {{}, 2, QStringLiteral("tintora-cli sntp: which time server? (SERVER)\n") + usage},
        {{"a", "b"}, 2, QStringLiteral("tintora-cli sntp: unknown argument 'b'\n") + usage},
        {{"--sett", "a"},
         2,
         QStringLiteral("tintora-cli sntp: unknown argument '--sett'\n") + usage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
} // namespace tintora::test
