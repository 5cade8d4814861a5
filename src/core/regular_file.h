// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a whole file only when it is a regular file within a size limit, and says why not.
#pragma once

#include <cstdint>
#include <string>

namespace tintora {

// The largest files the program reads.
constexpr std::uint64_t BellFileLimit = 256ull * 1024 * 1024;
constexpr std::uint64_t SettingsFileLimit = 1024ull * 1024;

struct RegularFileRead {
    enum class Status {
        Read,       // bytes holds the whole file
        CannotOpen, // missing or not readable; problem says why
        Refused,    // a folder, pipe, device or socket, or above the limit; never read
    };
    Status status = Status::CannotOpen;
    std::string bytes;
    std::string problem; // for the user and the log; empty when read
    int error = 0;       // the errno of CannotOpen (ENOENT: there is no such file)
};

// Reads the file at `path` whole (readWholeFile: never blocking, the type checked before it is
// opened). `label` starts the problem text ("Bell file").
RegularFileRead ReadRegularFile(const std::string& path, std::uint64_t maxBytes,
                                const std::string& label);

} // namespace tintora
