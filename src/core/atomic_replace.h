#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tintora {

// The name of a temporary file starts with this, followed by six random letters or digits.
inline constexpr const char* TemporaryFilePrefix = ".tintora-";

// Replaces the file at `path` with `content` so that a failure never damages the old file: a
// temporary file in the same folder is written, flushed to disk and renamed over the old one.
// The new file keeps the old one's permissions; a file that did not exist gets `newFileMode`, or
// 0666 less the umask. Returns 0, or the errno of the first step that failed (the old file is
// then untouched and the temporary file removed).
int replaceFileAtomically(const std::string& path, std::string_view content,
                          std::optional<unsigned> newFileMode = std::nullopt);

} // namespace tintora
