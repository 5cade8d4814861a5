// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding of sound files with libsndfile, which reads every WAV encoding and MP3 (via mpg123).
#include "sound/engine/decoded_sound.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <sndfile.h>
#include <system_error>

namespace tintora::sound {

namespace {

constexpr int MaxChannels = 8;

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

std::string mib(std::size_t bytes) {
    return std::to_string(bytes / (1024 * 1024)) + " MiB";
}

} // namespace

DecodeResult decodeSoundFile(const std::string& path, std::size_t maxBytes) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        return "The sound file does not exist: " + path;
    }
    if (!std::filesystem::is_regular_file(status)) {
        return "The sound file is not a file: " + path;
    }
    if (std::filesystem::file_size(path, ec) == 0) {
        return "The sound file is empty: " + path;
    }

    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        return "The file is not a sound this program can play (" +
               std::string(sf_strerror(nullptr)) + "): " + path;
    }
    if (info.channels < 1 || info.channels > MaxChannels || info.samplerate < 1) {
        return "The sound has " + std::to_string(info.channels) + " channels at " +
               std::to_string(info.samplerate) + " Hz, which cannot be played: " + path;
    }
    const std::size_t channels = static_cast<std::size_t>(info.channels);
    const std::size_t maxFrames = maxBytes / (sizeof(std::int16_t) * channels);
    const std::string tooLong =
        "The sound is too long: it decodes to more than " + mib(maxBytes) + ": " + path;
    if (info.frames > 0 && static_cast<std::size_t>(info.frames) > maxFrames) {
        return tooLong;
    }
    auto sound = std::make_shared<DecodedSound>();
    sound->sampleRate = info.samplerate;
    sound->channels = info.channels;
    // The frame count of a WAV is exact, that of a compressed file an estimate: read in blocks
    // until the end.
    constexpr sf_count_t BlockFrames = 16384;
    sound->samples.reserve(static_cast<std::size_t>(std::max<sf_count_t>(info.frames, 0)) *
                           channels);
    // Read as floats in -1..1 whatever the encoding (libsndfile would truncate float files read
    // as integers), then clipped to 16 bits: louder than full scale must not wrap.
    std::vector<float> block(static_cast<std::size_t>(BlockFrames) * channels);
    std::size_t frames = 0;
    for (;;) {
        const sf_count_t got = sf_readf_float(file.get(), block.data(), BlockFrames);
        const std::size_t count = static_cast<std::size_t>(std::max<sf_count_t>(got, 0)) * channels;
        std::transform(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(count),
                       std::back_inserter(sound->samples), [](float sample) {
                           return static_cast<std::int16_t>(
                               std::clamp(std::lround(sample * 32768.0F), -32768L, 32767L));
                       });
        frames += count / channels;
        if (frames > maxFrames) {
            return tooLong;
        }
        if (got < BlockFrames) {
            break;
        }
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        return "The sound file is damaged (" + std::string(sf_strerror(file.get())) + "): " + path;
    }
    if (frames == 0) {
        return "The sound file holds no sound: " + path;
    }
    return std::shared_ptr<const DecodedSound>(std::move(sound));
}

} // namespace tintora::sound
