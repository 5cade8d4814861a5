// SPDX-License-Identifier: GPL-3.0-or-later
// Folder creation, atomic file replacement and whole-file reads with readable reasons
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace tintora {

// Creates the folder and its parents; true when it exists afterwards.
bool makeFolders(const std::string& folder, std::string* error = nullptr);

// Replaces the file with `content` so that a failure never leaves a half-written file: a
// temporary file in the same folder is written, flushed, synced and renamed over it. Creates
// the folder. On failure the old file is untouched and `error` gets the reason.
bool writeFileAtomically(const std::string& path, std::string_view content,
                         std::string* error = nullptr);

// Reads the whole file; false with the reason on failure (ENOENT shows as `missing`, a file
// above `maxBytes` as `tooLarge`). The mechanics live in core/files.h; these add folder
// creation and readable reasons.
bool readWholeFile(const std::string& path, std::string& content, bool& missing,
                   std::string* error = nullptr,
                   std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max(),
                   bool* tooLarge = nullptr);

} // namespace tintora
