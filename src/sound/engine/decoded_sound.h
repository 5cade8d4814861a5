// SPDX-License-Identifier: GPL-3.0-or-later
// A sound file decoded once into 16-bit PCM in memory, ready to be played any number of times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace tintora::sound {

struct DecodedSound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples; // interleaved frames

    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    std::size_t bytes() const { return samples.size() * sizeof(std::int16_t); }
    double seconds() const { return static_cast<double>(frames()) / sampleRate; }
};

// A file that decodes to more than this is refused rather than played partly.
inline constexpr std::size_t MaxDecodedBytes = 64 * 1024 * 1024;

// The decoded sound, or why the file cannot be played (a sentence naming the file).
using DecodeResult = std::variant<std::shared_ptr<const DecodedSound>, std::string>;

// Decodes a WAV (any encoding libsndfile reads: 8/16/24/32-bit integer, 32/64-bit float,
// WAVE_FORMAT_EXTENSIBLE, ...) or an MP3 (with or without ID3 tags). Float sounds louder than
// full scale are clipped, not wrapped.
DecodeResult decodeSoundFile(const std::string& path, std::size_t maxBytes = MaxDecodedBytes);

} // namespace tintora::sound
