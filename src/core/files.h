// SPDX-License-Identifier: GPL-3.0-or-later
// The program's file mechanics: read a whole file, write all, replace atomically, keep a copy.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace tintora {

// Writes all of `content` to `fd`, going on after interruptions. Returns 0 or the errno.
int writeAll(int fd, std::string_view content);

// The bytes of a whole regular file, or why there are none.
struct WholeFile {
    std::optional<std::string> bytes;
    int error = 0;     // the errno when bytes is empty; ENOENT for a missing file
    unsigned type = 0; // the file type bits (S_IFMT) of a file refused for its type
};

// Reads the whole file. Anything but a regular file (a folder, a pipe, a device, a socket) is
// refused by its type before it is opened (EISDIR or EINVAL), and the file is opened without
// blocking, so a pipe swapped in meanwhile cannot hang the caller either: reading always ends
// and needs no more memory than the file's size. A file above `maxBytes` is refused (EFBIG).
WholeFile readWholeFile(const std::string& path,
                        std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());

// Replaces the file at `path` with `content` so that a failure never damages the old file: a
// temporary file in the same folder is written, flushed to disk and renamed over the old one.
// The new file keeps the old one's permissions; a file that did not exist gets `newFileMode`, or
// 0666 less the umask. Returns 0, or the errno of the first step that failed (the old file is
// then untouched and the temporary file removed).
int replaceFileAtomically(const std::string& path, std::string_view content,
                          std::optional<unsigned> newFileMode = std::nullopt);

// Keeps a copy of a file that could not be read cleanly, before the program may write it anew:
// the first free name of path.bad, path.bad.2, path.bad.3 ... An earlier copy is never replaced.
// Returns the copy's name, or an empty string when no copy could be made.
std::string keepCopyOfDamagedFile(const std::string& path);

} // namespace tintora
