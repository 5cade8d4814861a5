// SPDX-License-Identifier: GPL-3.0-or-later
// Sound files in every encoding a user may have, made with sox and lame.
#include "encoded_tones.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace tintora::test {

namespace {

// Waits up to 60 s and requires a normal exit with code 0. A failure is reported as a non-fatal
// test failure with the program's stderr, and false is returned.
bool run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    const bool ok = process.waitForFinished(60000) &&
                    process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    EXPECT_TRUE(ok) << program.toStdString() << " " << args.join(' ').toStdString() << ": "
                    << process.readAllStandardError().toStdString();
    return ok;
}

QStringList words(const std::string& text) {
    // Skipping empty parts means an empty option string gives an empty list, so no blank argument
    // is passed.
    return QString::fromStdString(text).split(' ', Qt::SkipEmptyParts);
}

} // namespace

const std::vector<Encoding>& everyEncoding() {
    // Built once, on first use. Each entry holds its name, sox output options, lame flags, and the
    // rate and channel count expected after decoding. The MP3 entries are made by lame, so
    // --resample 24 and -m m account for their 24000 Hz and mono values.
    static const std::vector<Encoding> encodings{
        {"u8-mono-8k.wav", "-b 8 -e unsigned-integer -r 8000 -c 1", "", 8000, 1},
        {"s16-stereo-44k.wav", "-b 16 -r 44100 -c 2", "", 44100, 2},
        {"s24-stereo-48k.wav", "-b 24 -r 48000 -c 2", "", 48000, 2},
        {"s32-mono-96k.wav", "-b 32 -r 96000 -c 1", "", 96000, 1},
        {"f32-stereo-22k.wav", "-e floating-point -b 32 -r 22050 -c 2", "", 22050, 2},
        {"f64-stereo-192k.wav", "-e floating-point -b 64 -r 192000 -c 2", "", 192000, 2},
        {"sox-default-extensible.wav", "-r 44100 -c 2", "", 44100, 2},
        {"plain.mp3", "", "--silent", 44100, 2},
        {"id3v2-tagged.mp3", "", "--silent --tt Bell --ta School --add-id3v2", 44100, 2},
        {"id3v1-mono-24k.mp3", "", "--silent -m m --resample 24 --tt Bell --id3v1-only", 24000, 1},
    };
    return encodings;
}

EncodedTones::EncodedTones() {
    // Creating the temporary folder can fail. That fails the test here, and every file made later
    // would also fail.
    EXPECT_TRUE(dir_.isValid());
}

std::string EncodedTones::path(const std::string& name) const {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
}

std::string EncodedTones::make(const Encoding& encoding, double seconds) {
    const QString out = QString::fromStdString(path(encoding.name));
    const QStringList tone{"synth", QString::number(seconds), "sine", "440", "vol", "0.5"};
    // sox -n uses no input file; the synth effect makes the sine, and vol 0.5 sets its level. The
    // format options must come before the output file to apply to it.
    if (!encoding.soxFormat.empty()) {
        run("sox", QStringList{"-n"} + words(encoding.soxFormat) + QStringList{out} + tone);
        return out.toStdString();
    }
    // The intermediate WAV sits beside the MP3 with ".wav" appended, for example plain.mp3.wav.
    // make still returns the path when sox or lame fails.
    const QString wav = out + ".wav";
    run("sox", QStringList{"-n", "-b", "16", "-r", "44100", "-c", "2", wav} + tone);
    run("lame", words(encoding.lameFlags) + QStringList{wav, out});
    return out.toStdString();
}

} // namespace tintora::test
