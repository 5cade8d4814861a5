// SPDX-License-Identifier: GPL-3.0-or-later
// Copies the installed bell sounds into a program folder that has none yet
#include "bundled_sounds.h"

#include <filesystem>
#include <system_error>

namespace tintora {

namespace fs = std::filesystem;

// Example: "/usr/bin" gives "/usr/share/tintora/sounds" after lexical normalisation.
std::string bundledSoundsDir(const std::string& executableDir) {
    return (fs::path(executableDir) / ".." / "share" / "tintora" / "sounds")
        .lexically_normal()
        .string();
}

// Does nothing when "sounds" exists as anything, when bundledDir is not a folder, or when both
// paths are the same folder.
std::string provisionBundledSounds(const std::string& appDir, const std::string& bundledDir) {
    std::error_code ec;
    const fs::path target = fs::path(appDir) / "sounds";
    if (fs::exists(target, ec) || !fs::is_directory(bundledDir, ec)) {
        return {};
    }
    if (fs::equivalent(target, bundledDir, ec)) {
        return {};
    }
    // create_directories returns false with no error when the folder already exists; only an
    // actual error stops here.
    if (!fs::create_directories(target, ec) && ec) {
        return ec.message();
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(bundledDir, ec)) {
        const std::string extension = entry.path().extension().string();
        // Only regular files ending exactly in ".wav" or ".mp3" are copied; the match is
        // case-sensitive, so ".WAV" is skipped.
        if (!entry.is_regular_file(ec) || (extension != ".wav" && extension != ".mp3")) {
            continue;
        }
        // skip_existing makes copy_file return false without an error for a file already present,
        // so the loop goes on.
        if (!fs::copy_file(entry.path(), target / entry.path().filename(),
                           fs::copy_options::skip_existing, ec)) {
            if (ec) {
                return ec.message();
            }
        }
    }
    // An error from directory iteration ends the loop and is reported here.
    return ec ? ec.message() : std::string{};
}

} // namespace tintora
