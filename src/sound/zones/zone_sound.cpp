// SPDX-License-Identifier: GPL-3.0-or-later
// Sample format conversion for the zones: channels remixed here, the rate changed by libsamplerate.
#include "sound/zones/zone_sound.h"

#include <algorithm>
#include <cmath>
#include <samplerate.h>

namespace tintora::sound::zones {

std::variant<std::shared_ptr<const DecodedSound>, std::string>
convertForZone(const DecodedSound& sound, int rate, int channels) {
    // An empty format or a target of more than two channels gets this same message.
    if (sound.channels < 1 || sound.sampleRate < 1 || channels < 1 || channels > 2) {
        return std::string("the sound has no samples to send");
    }
    const std::size_t frames = sound.frames();
    const auto in = static_cast<std::size_t>(sound.channels);
    const auto out = static_cast<std::size_t>(channels);
    std::vector<float> remixed(frames * out);
    for (std::size_t f = 0; f < frames; ++f) {
        // 16-bit samples scale to [-1, 1): -32768 becomes -1.0; only the first two channels are
        // read, and a mono sound uses its one channel for both sides.
        const float left = sound.samples[f * in] / 32768.0f;
        const float right = in > 1 ? sound.samples[f * in + 1] / 32768.0f : left;
        if (out == 1) {
            // Down to mono, the two sides are averaged.
            remixed[f] = (left + right) / 2;
        } else {
            remixed[f * 2] = left;
            remixed[f * 2 + 1] = right;
        }
    }
    std::vector<float> resampled;
    if (rate == sound.sampleRate) {
        resampled = std::move(remixed);
    } else {
        // For example 44100 to 48000 Hz gives about 1.0884; 1000 frames make room for ceil(1088.4)
        // = 1089 frames plus one spare frame.
        const double ratio = static_cast<double>(rate) / sound.sampleRate;
        resampled.resize(static_cast<std::size_t>(std::ceil(frames * ratio)) * out + out);
        SRC_DATA data{};
        data.data_in = remixed.data();
        data.input_frames = static_cast<long>(frames);
        data.data_out = resampled.data();
        data.output_frames = static_cast<long>(resampled.size() / out);
        data.src_ratio = ratio;
        // src_simple converts the whole interleaved buffer in one call.
        const int error = src_simple(&data, SRC_SINC_MEDIUM_QUALITY, channels);
        if (error != 0) {
            return std::string("the sound cannot be resampled: ") + src_strerror(error);
        }
        // output_frames_gen is how many frames were really produced, so the spare room is cut
        // away.
        resampled.resize(static_cast<std::size_t>(data.output_frames_gen) * out);
    }
    auto converted = std::make_shared<DecodedSound>();
    converted->sampleRate = rate;
    converted->channels = channels;
    converted->samples.reserve(resampled.size());
    for (const float sample : resampled) {
        converted->samples.push_back(
            static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f)));
    }
    return std::shared_ptr<const DecodedSound>(std::move(converted));
}

} // namespace tintora::sound::zones
