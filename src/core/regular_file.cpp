// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a whole file only when it is a regular file of bounded size, never blocking on it.
#include "regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tintora {
namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

std::string megabytes(std::uint64_t bytes) {
    return std::to_string(bytes / (1024 * 1024)) + " MB";
}

RegularFileRead failed(RegularFileRead::Status status, std::string problem) {
    RegularFileRead result;
    result.status = status;
    result.problem = std::move(problem);
    return result;
}

class Descriptor {
public:
    explicit Descriptor(int fd)
        : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

RegularFileRead ReadRegularFile(const std::string& path, std::uint64_t maxBytes,
                                const std::string& label) {
    using Status = RegularFileRead::Status;
    const std::string name = label + " " + path;
    const auto refused = [&](mode_t mode) {
        return failed(Status::Refused,
                      name + " is " + kindOf(mode) + ", not a file: it was not read.");
    };
    const auto tooLarge = [&] {
        return failed(Status::Refused,
                      name + " is larger than " + megabytes(maxBytes) + ": it was not read.");
    };
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) {
        return failed(Status::CannotOpen, name + " cannot be opened: " + std::strerror(errno));
    }
    if (!S_ISREG(before.st_mode)) {
        return refused(before.st_mode);
    }
    // Non-blocking, in case it was swapped for a pipe since the check.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        return failed(Status::CannotOpen, name + " cannot be opened: " + std::strerror(errno));
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0) {
        return failed(Status::CannotOpen, name + " cannot be read: " + std::strerror(errno));
    }
    if (!S_ISREG(opened.st_mode)) {
        return refused(opened.st_mode);
    }
    if (static_cast<std::uint64_t>(opened.st_size) > maxBytes) {
        return tooLarge();
    }
    RegularFileRead result;
    result.bytes.reserve(static_cast<std::size_t>(opened.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n > 0) {
            if (result.bytes.size() + static_cast<std::uint64_t>(n) > maxBytes) {
                return tooLarge(); // it grew while being read
            }
            result.bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            result.status = Status::Read;
            return result;
        } else if (errno != EINTR) {
            return failed(Status::CannotOpen, name + " cannot be read: " + std::strerror(errno));
        }
    }
}

} // namespace tintora
