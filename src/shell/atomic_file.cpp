// SPDX-License-Identifier: GPL-3.0-or-later
// Folder creation, atomic file replacement and whole-file reads with readable reasons
#include "shell/atomic_file.h"

#include "core/files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tintora {

namespace {

// Wraps the lower file functions with folder creation and error texts. Each returns true on
// success and, on failure, writes "<what>: <system reason>" to an optional error string.
// writeFileAtomically makes the parent folder first and replaces the file with mode 0600.
// readWholeFile also reports missing and oversized files through its flags.
bool fail(std::string* error, const std::string& what, int err) {
    if (error) {
        *error = what + ": " + std::strerror(err);
    }
    // fail always returns false, so callers can write ok || fail(...).
    return false;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        // A path without a slash means the current folder, and "/x" gives "/" rather than an empty
        // string.
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

bool makeFolders(const std::string& folder, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Success means the folder exists, so an existing folder passes even if create_directories set
    // an error. A path that is a file ends with ENOTDIR when no error code was set.
    if (std::filesystem::is_directory(folder)) {
        return true;
    }
    return fail(error, "cannot create folder " + folder, ec ? ec.value() : ENOTDIR);
}

bool writeFileAtomically(const std::string& path, std::string_view content, std::string* error) {
    if (!makeFolders(folderOf(path), error)) {
        return false;
    }
    // Settings and autostart entries are the user's own business: not readable by others.
    const int err = replaceFileAtomically(path, content, 0600);
    return err == 0 || fail(error, "cannot replace " + path, err);
}

bool readWholeFile(const std::string& path, std::string& content, bool& missing, std::string* error,
                   std::uint64_t maxBytes, bool* tooLarge) {
    WholeFile read = tintora::readWholeFile(path, maxBytes);
    missing = read.error == ENOENT;
    if (tooLarge) {
        *tooLarge = read.error == EFBIG;
    }
    // On failure, content is cleared, so the caller never keeps bytes from an earlier read.
    content = read.bytes ? std::move(*read.bytes) : std::string();
    return read.bytes.has_value() || fail(error, "cannot read " + path, read.error);
}

} // namespace tintora
