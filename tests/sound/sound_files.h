// SPDX-License-Identifier: GPL-3.0-or-later
// Sound files for the tests: sine tones of a given length and broken files
#pragma once

#include <QTemporaryDir>
#include <string>

namespace tintora::test {

// Sound files for the tests, made with sox in a temporary folder: sine tones of a given length,
// and broken files.
class SoundFiles {
public:
    SoundFiles();
    // A tone of `seconds` at -6 dB; `name` ends in .wav, .mp3 (any case) or names another type.
    std::string tone(const std::string& name, double seconds);
    // A file with the given text content.
    std::string text(const std::string& name, const std::string& content);
    // A WAV whose header promises `seconds` but whose data stops after a tenth of it.
    std::string truncatedWav(const std::string& name, double seconds);
    std::string path(const std::string& name) const;

private:
    QTemporaryDir dir_;
};

} // namespace tintora::test
