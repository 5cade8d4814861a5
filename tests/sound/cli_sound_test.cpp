// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of tintora-cli devices and play on the private sound server
#include "player_fixture.h"
#include "sink_recorder.h"

#include <QProcess>

namespace tintora::test {
namespace {

// The outcome of one tintora-cli run. A status of -1 means the program did not exit normally.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Starts the CLI and waits up to 30 s. The wait runs the event loop, and stdout and stderr are
// read only after the process has ended.
CliRun runCli(const QStringList& args) {
    QProcess cli;
    cli.start(TINTORA_CLI, args);
    CliRun run;
    // Waited for in the event loop, so that the recorders keep reading meanwhile.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cli.state() == QProcess::NotRunning; }, 30000))
        << "tintora-cli did not end";
    // A crash gives -1, which no test expects, rather than an exit code the crash left undefined.
    run.status = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    run.out = cli.readAllStandardOutput().toStdString();
    run.err = cli.readAllStandardError().toStdString();
    return run;
}

using Cli = PlayerTest;

TEST_F(Cli, DevicesListsNumberTabDisplayName) {
    const CliRun run = runCli({"devices"});
    EXPECT_EQ(run.status, 0) << run.err;
    // rfind(..., 0) == 0 checks that the output begins with the default device, numbered 0.
    EXPECT_EQ(run.out.rfind("0\tPrimary Sound Driver\n", 0), 0u) << run.out;
    for (const char* name :
         {"\tBell Speakers---bell_a\n", "\tBell Speakers---bell_b\n", "\tOffice Speakers\n"}) {
        EXPECT_NE(run.out.find(name), std::string::npos) << run.out;
    }
}

// A 0.8 s tone is expected to be heard for 2.0 s, not the 1.6 s of two plays. So --repeat 2 fills
// two seconds, with the tolerance of 0.3 s. The office recorder shows that nothing reached the
// default device.
TEST_F(Cli, PlayReturnsWhenTheSoundHasEndedWithTheLogOnStderr) {
    const std::string file = files().tone("cli.mp3", 0.8);
    SinkRecorder bellA("bell_a"), office("office");
    bellA.start();
    office.start();
    const CliRun run = runCli({"play", QString::fromStdString(file), "--repeat", "2", "--device",
                               "Bell Speakers---bell_a"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "Playing scheduled event - Sound File: " + file + "\n");
    EXPECT_NEAR(bellA.finish().audibleSeconds(), 2.0, 0.3);
    EXPECT_TRUE(office.finish().silent());
}

// A device name that is not in the list still exits 0. The sound plays on the default device, and
// the reason is added to the log.
TEST_F(Cli, PlayOnADeviceThatIsGoneSaysSoAndPlaysOnTheDefault) {
    const std::string file = files().tone("gone.wav", 0.5);
    SinkRecorder office("office");
    office.start();
    const CliRun run = runCli({"play", QString::fromStdString(file), "--device", "Gone Card"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(
        run.err,
        "Playing scheduled event - Sound File: " + file +
            "\nUnable to find sound device: Gone Card; playing on the default sound device\n");
    EXPECT_NEAR(office.finish().audibleSeconds(), 0.5, 0.15);
}

// Exit status 1 means the sound could not be played, and 2 means the arguments were bad: no file,
// a non-numeric --repeat, or --device with no value.
TEST_F(Cli, PlayExitsOneOnAFailureAndTwoOnBadArguments) {
    const std::string missing = files().path("missing.wav");
    CliRun run = runCli({"play", QString::fromStdString(missing)});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Playing scheduled event - Sound File: " + missing +
                           "\nUnable to find sound file: " + missing + "\n");
    // Files that cannot be decoded, on every path: the reason names the file.
    struct Unplayable {
        std::string file;
        std::string reason;
    };
    const std::string text = files().text("notes.wav", "not a sound\n");
    const std::string emptyMp3 = files().text("empty.mp3", "");
    const Unplayable unplayable[] = {
        {text, "The file is not a sound this program can play"},
        {emptyMp3, "The sound file is empty: " + emptyMp3},
    };
    // The decoding failure must be reported the same way with no options, with a repetition, and
    // with a chosen device.
    const QStringList ways[] = {{}, {"--repeat", "2"}, {"--device", "Bell Speakers---bell_a"}};
    for (const Unplayable& u : unplayable) {
        for (const QStringList& way : ways) {
            run = runCli(QStringList{"play", QString::fromStdString(u.file)} + way);
            EXPECT_EQ(run.status, 1) << u.file << " " << way.join(' ').toStdString();
            EXPECT_NE(run.err.find("\nError playing sound"), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(u.reason), std::string::npos) << run.err;
        }
    }
    for (const QStringList& args :
         {QStringList{"play"}, QStringList{"play", "x.wav", "--repeat", "soon"},
          QStringList{"play", "x.wav", "--device"}}) {
        EXPECT_EQ(runCli(args).status, 2) << args.join(' ').toStdString();
    }
}

} // namespace
} // namespace tintora::test
