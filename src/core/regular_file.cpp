// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a whole file only when it is a regular file within a size limit, and says why not.
#include "regular_file.h"

#include "files.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace tintora {
namespace {

// Words for the file type readWholeFile reported; any value not listed gives "not a regular file".
const char* kindOf(unsigned type) {
    switch (type) {
    case S_IFDIR:
        return "a folder";
    case S_IFIFO:
        return "a named pipe";
    case S_IFCHR:
    case S_IFBLK:
        return "a device";
    case S_IFSOCK:
        return "a socket";
    default:
        return "not a regular file";
    }
}

// Whole megabytes, truncated: SettingsFileLimit shows as "1 MB", a limit below 1 MB as "0 MB".
std::string megabytes(std::uint64_t bytes) {
    return std::to_string(bytes / (1024 * 1024)) + " MB";
}

} // namespace

RegularFileRead ReadRegularFile(const std::string& path, std::uint64_t maxBytes,
                                const std::string& label) {
    WholeFile file = readWholeFile(path, maxBytes);
    RegularFileRead result;
    const std::string name = label + " " + path;
    // Checked in this order: bytes read, then a reported type refuses the file, then EFBIG refuses
    // it for size; any other errno falls through to the last case.
    if (file.bytes) {
        result.status = RegularFileRead::Status::Read;
        result.bytes = std::move(*file.bytes);
    } else if (file.type != 0) {
        result.status = RegularFileRead::Status::Refused;
        result.problem = name + " is " + kindOf(file.type) + ", not a file: it was not read.";
    } else if (file.error == EFBIG) {
        result.status = RegularFileRead::Status::Refused;
        result.problem = name + " is larger than " + megabytes(maxBytes) + ": it was not read.";
    } else {
        // status keeps its default CannotOpen here, and error keeps the errno for the caller.
        result.error = file.error;
        result.problem = name + " cannot be opened: " + std::strerror(file.error);
    }
    return result;
}

} // namespace tintora
