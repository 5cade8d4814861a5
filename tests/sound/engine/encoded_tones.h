// SPDX-License-Identifier: GPL-3.0-or-later
// Sound files in every encoding a user may have, made with sox and lame for the engine's tests.
#pragma once

#include <QTemporaryDir>
#include <ostream>
#include <string>
#include <vector>

namespace tintora::test {

struct Encoding {
    std::string name;      // also the file's name, extension included
    std::string soxFormat; // sox output options; empty for an MP3 made by lame
    std::string lameFlags; // lame options for an MP3 (from a 16-bit WAV)
    int sampleRate;
    int channels;
};

inline void PrintTo(const Encoding& encoding, std::ostream* out) {
    *out << encoding.name;
}

// 8/16/24/32-bit integer, 32/64-bit float, sox's default (32-bit WAVE_FORMAT_EXTENSIBLE), mono
// and stereo, 8 to 192 kHz, and MP3 with and without ID3 tags.
const std::vector<Encoding>& everyEncoding();

class EncodedTones {
public:
    EncodedTones();
    // A 440 Hz tone at -6 dB of `seconds` in the encoding; fails the test when it cannot be made.
    std::string make(const Encoding& encoding, double seconds);
    std::string path(const std::string& name) const;

private:
    QTemporaryDir dir_;
};

} // namespace tintora::test
