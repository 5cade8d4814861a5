// SPDX-License-Identifier: GPL-3.0-or-later
// Makes test sound files with sox: tones, text files and truncated WAVs
#include "sound_files.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace tintora::test {

// A temporary folder that could not be made only fails the current test; construction still
// completes.
SoundFiles::SoundFiles() {
    EXPECT_TRUE(dir_.isValid());
}

std::string SoundFiles::path(const std::string& name) const {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
}

std::string SoundFiles::tone(const std::string& name, double seconds) {
    const std::string out = path(name);
    // The sox output type is the text after the last dot, lower-cased: "Bell.MP3" gives "mp3", and
    // a name with no dot gives the whole name.
    QString type = QString::fromStdString(name).section('.', -1).toLower();
    QStringList args{"-n", "-r", "44100", "-c", "2"};
    if (type == "wav") {
        args << "-b"
             << "16"; // plain PCM, which every waveform player reads
    }
    args << "-t" << type << QString::fromStdString(out) << "synth" << QString::number(seconds)
         << "sine"
         << "440"
         << "vol"
         << "0.5";
    QProcess sox;
    sox.start("sox", args);
    // A sox that fails to start, runs past 60 s or exits non-zero fails the test, and its stderr
    // is shown; the path is still returned.
    EXPECT_TRUE(sox.waitForFinished(60000) && sox.exitCode() == 0)
        << "sox failed for " << name << ": " << sox.readAllStandardError().toStdString();
    return out;
}

std::string SoundFiles::text(const std::string& name, const std::string& content) {
    const std::string out = path(name);
    QFile file(QString::fromStdString(out));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The QFile closes when it goes out of scope, so the content is on disk once the path is
    // returned.
    file.write(content.data(), static_cast<qint64>(content.size()));
    return out;
}

std::string SoundFiles::truncatedWav(const std::string& name, double seconds) {
    const std::string out = tone(name, seconds);
    QFile file(QString::fromStdString(out));
    // This assumes a 44-byte WAV header and 16-bit stereo at 44100 Hz (4 bytes per frame), then
    // keeps a tenth of the data: for 1.0 s, 44 + 17640 = 17684 bytes.
    EXPECT_TRUE(file.resize(44 + static_cast<qint64>(seconds * 44100 * 4 / 10)));
    return out;
}

} // namespace tintora::test
