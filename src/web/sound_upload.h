// SPDX-License-Identifier: GPL-3.0-or-later
// A sound uploaded through the web page: its name checked, its bytes decoded before it is kept.
#pragma once

#include "web/form_data.h"

#include <cstddef>
#include <string>

namespace tintora::web {

inline constexpr std::size_t MaxSoundUploadBytes = 10 * 1024 * 1024;

// Why a file name from a browser is refused as a sound's name (a path, "..", a NUL, a control
// character, a leading dot, not .wav or .mp3), or empty.
std::string soundNameProblem(const std::string& fileName);

struct StoredSound {
    std::string path;    // where it is kept, when it was
    std::string problem; // why it was refused; nothing is then kept
};

// Keeps the sound in `soundsDir` under its own name when its name passes, it is at most
// MaxSoundUploadBytes, the sound engine decodes it as it would for a bell, and no file has that
// name yet.
StoredSound storeUploadedSound(const std::string& soundsDir, const UploadedFile& file);

} // namespace tintora::web
