// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding sound files of every encoding into PCM, and the reasons given for files that cannot be.
#include "encoded_tones.h"
#include "sound/engine/decoded_sound.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <gtest/gtest.h>

namespace tintora::sound {
namespace {

using test::EncodedTones;
using test::Encoding;

// Returns the decoded sound. If decoding fails, it records the reason as a non-fatal failure and
// returns null, which the caller's ASSERT_NE then catches.
std::shared_ptr<const DecodedSound> decodedOrFail(const std::string& path) {
    DecodeResult result = decodeSoundFile(path);
    if (const auto* reason = std::get_if<std::string>(&result)) {
        ADD_FAILURE() << *reason;
        return nullptr;
    }
    return std::get<std::shared_ptr<const DecodedSound>>(result);
}

// Returns the refusal reason, or "(decoded)" when the file decodes within maxBytes. The default
// limit is MaxDecodedBytes.
std::string reasonFor(const std::string& path, std::size_t maxBytes = MaxDecodedBytes) {
    DecodeResult result = decodeSoundFile(path, maxBytes);
    const auto* reason = std::get_if<std::string>(&result);
    return reason != nullptr ? *reason : "(decoded)";
}

// One instance per entry of everyEncoding().
class DecodeEveryEncoding : public testing::TestWithParam<Encoding> {};

// Format, length and level survive decoding: a wrong scale (8-bit offset, float range) or a
// wrong frame count would show here.
TEST_P(DecodeEveryEncoding, KeepsRateChannelsLengthAndLevel) {
    const Encoding& encoding = GetParam();
    EncodedTones tones;
    const auto sound = decodedOrFail(tones.make(encoding, 0.5));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->sampleRate, encoding.sampleRate);
    EXPECT_EQ(sound->channels, encoding.channels);
    EXPECT_NEAR(sound->seconds(), 0.5, 0.06); // MP3 frames round the length up
    const auto [low, high] = std::minmax_element(sound->samples.begin(), sound->samples.end());
    // The tones are made at volume 0.5, so the peaks should sit near half of the 16-bit full scale
    // of 32768, that is ±16384, within 1200.
    EXPECT_NEAR(*high, 16384, 1200);
    EXPECT_NEAR(*low, -16384, 1200);
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_'.
// For example, u8-mono-8k.wav becomes u8_mono_8k_wav.
std::string caseName(const testing::TestParamInfo<Encoding>& param) {
    std::string name = param.param.name;
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, DecodeEveryEncoding, testing::ValuesIn(test::everyEncoding()),
                         caseName);

TEST(DecodeRefusal, EachUnplayableFileGetsItsReason) {
    QTemporaryDir dir;
    const auto file = [&](const char* name, const QByteArray& content) {
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path.toStdString();
    };
    const std::string missing = dir.filePath("gone.wav").toStdString();
    const std::string empty = file("empty.wav", {});
    const std::string text = file("notes.mp3", "These are the bell times for Monday.\n");
    // A WAV header cut off after its first 16 bytes. The explicit length keeps the embedded zero
    // bytes.
    const std::string headerOnly = file("header.wav", QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16));

    EXPECT_EQ(reasonFor(missing), "The sound file does not exist: " + missing);
    EXPECT_EQ(reasonFor(empty), "The sound file is empty: " + empty);
    EXPECT_EQ(reasonFor(dir.path().toStdString()),
              "The sound file is not a file: " + dir.path().toStdString());
    // The reason starts with a fixed text, and the next check requires the file's path somewhere
    // in it.
    EXPECT_EQ(reasonFor(text).rfind("The file is not a sound this program can play (", 0), 0U)
        << reasonFor(text);
    EXPECT_NE(reasonFor(text).find(text), std::string::npos);
    EXPECT_EQ(reasonFor(headerOnly).rfind("The file is not a sound this program can play (", 0), 0U)
        << reasonFor(headerOnly);
}

// The limit is checked on what the file really decodes to: a WAV by its header, an MP3 (whose
// length is only an estimate) while it is read.
TEST(DecodeRefusal, SoundsDecodingBeyondTheLimitAreRefused) {
    EncodedTones tones;
    for (const Encoding& encoding : test::everyEncoding()) {
        if (encoding.name != "s16-stereo-44k.wav" && encoding.name != "plain.mp3") {
            continue;
        }
        const std::string path = tones.make(encoding, 2.0);
        // Two seconds of 44.1 kHz stereo at 2 bytes a sample: 2 × 44100 × 4 = 352800 bytes.
        const std::size_t twoSeconds = 2 * 44100 * 4;
        // Half of the decoded size must be refused. The reason must end with ": " and the path.
        const std::string reason = reasonFor(path, twoSeconds / 2);
        EXPECT_EQ(reason.rfind("The sound is too long: it decodes to more than ", 0), 0U) << reason;
        EXPECT_EQ(reason.substr(reason.size() - path.size() - 2), ": " + path) << reason;
        // A limit of the full size plus 64 KiB must decode. The extra room covers the MP3 rounding
        // its length up.
        EXPECT_EQ(reasonFor(path, twoSeconds + 64 * 1024), "(decoded)") << encoding.name;
    }
}

} // namespace
} // namespace tintora::sound
