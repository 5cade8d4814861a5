// SPDX-License-Identifier: GPL-3.0-or-later
// The program's file mechanics.
#include "files.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tintora {
namespace {

// The folder part of the path, so the temporary file shares the target's folder and the rename
// stays in one file system: "a/b" gives "a", "/b" gives "/", and "b" gives ".".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The old file's mode, else the one asked for, else 0666 less the process's umask.
mode_t modeFor(const std::string& path, std::optional<unsigned> newFileMode) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        // Only the permission, set-id and sticky bits are kept; the file-type bits are masked off.
        return st.st_mode & 07777;
    }
    if (newFileMode) {
        return static_cast<mode_t>(*newFileMode);
    }
    // The umask can only be read by setting it, so it is set to 0 and put straight back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

int writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        // A short write leaves the rest in `content` for the next round; only EINTR is retried.
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

WholeFile readWholeFile(const std::string& path, std::uint64_t maxBytes) {
    WholeFile result;
    const auto refuseType = [&result](mode_t mode) {
        result.error = S_ISDIR(mode) ? EISDIR : EINVAL;
        result.type = static_cast<unsigned>(mode & S_IFMT);
    };
    struct stat before {};
    // The type is checked before open because opening a FIFO for reading can block. The fstat
    // after open checks again, since by then the path may name something else.
    if (::stat(path.c_str(), &before) != 0) {
        result.error = errno;
        return result;
    }
    if (!S_ISREG(before.st_mode)) {
        refuseType(before.st_mode);
        return result;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        refuseType(st.st_mode);
    } else if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        result.error = EFBIG;
    } else {
        std::string content;
        // The size is only a hint: the loop reads until end of file and checks the limit on every
        // chunk.
        content.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                if (content.size() + static_cast<std::uint64_t>(n) > maxBytes) {
                    result.error = EFBIG; // it grew while being read
                    break;
                }
                content.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0) {
                // Bytes are set only here at end of file, so a result holding bytes always has
                // error 0.
                result.bytes = std::move(content);
                break;
            } else if (errno != EINTR) {
                result.error = errno;
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

int replaceFileAtomically(const std::string& path, std::string_view content,
                          std::optional<unsigned> newFileMode) {
    const std::string folder = folderOf(path);
    std::string temp = folder + "/.tintora-XXXXXX";
    // mkostemp fills in the XXXXXX with a unique name and creates the file.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int error = 0;
    // Each step runs only while error is 0, so the errno returned is the first one.
    if (::fchmod(fd, modeFor(path, newFileMode)) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = writeAll(fd, content);
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    // A close that fails counts as a failure even after a good fsync.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    // On any failure the temporary file is removed; the old file was never touched, since only the
    // rename replaces it.
    if (error != 0) {
        ::unlink(temp.c_str());
        return error;
    }
    // The rename itself must reach the disk too.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failing folder sync is not reported, because the new file is already in place.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

std::string keepCopyOfDamagedFile(const std::string& path) {
    // The file is read through readWholeFile, so a missing or non-regular file makes no copy.
    const WholeFile original = readWholeFile(path);
    if (!original.bytes) {
        return {};
    }
    const std::string& content = *original.bytes;
    for (int n = 1; n < 1000; ++n) {
        const std::string copy = path + ".bad" + (n == 1 ? "" : "." + std::to_string(n));
        // Mode 0600 keeps the copy to its owner, and O_EXCL never reuses an existing name.
        const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return {};
        }
        const bool written = writeAll(fd, content) == 0 && ::fsync(fd) == 0;
        if (::close(fd) != 0 || !written) {
            ::unlink(copy.c_str());
            return {};
        }
        return copy;
    }
    return {};
}

} // namespace tintora
