// SPDX-License-Identifier: GPL-3.0-or-later
// Where the ringer and service locks of a bell file live: a folder only this user can write to.
#include "runtime/lock_folder.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tintora {
namespace {

// A descriptor closed at the end of its scope.
class Fd {
public:
    explicit Fd(int fd)
        : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Why the last open of `path` failed, in words (a link fails with ELOOP or ENOTDIR).
std::string openError(const std::string& path) {
    const int error = errno;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        return "it is a link";
    }
    return error == ENOENT ? std::string("it does not exist") : std::strerror(error);
}

// Why the folder open as `fd` is no safe place for our locks; empty when it is one. Called right
// after the open, while errno is still the open's.
std::string unsafeFolder(int fd, const std::string& path) {
    if (fd < 0) {
        return "the folder " + path + " cannot be used: " + openError(path);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return "the folder " + path + " cannot be used: " + std::strerror(errno);
    }
    if (info.st_uid != ::geteuid()) {
        return "the folder " + path + " belongs to another user";
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return "others can write to the folder " + path;
    }
    return {};
}

// The bell file's name as part of a file name: as it is when plain, else a hash of it.
std::string nameForLock(const std::string& name) {
    const bool plain = !name.empty() && name.size() <= 64 &&
                       name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                              "0123456789._-") == std::string::npos;
    if (plain) {
        return name;
    }
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const unsigned char c : name) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    char text[24];
    std::snprintf(text, sizeof text, "h%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace

std::string runtimeFolder() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg != nullptr && *xdg != '\0') {
        return xdg;
    }
    const std::string uid = std::to_string(::getuid());
    const std::string session = "/run/user/" + uid;
    struct stat info {};
    if (::lstat(session.c_str(), &info) == 0) {
        return session;
    }
    // No session made one (a bare machine, a root shell): a folder of our own, which lockPlace
    // checks like any other, so one planted there by somebody else is refused.
    const std::string own = "/tmp/tintora-runtime-" + uid;
    [[maybe_unused]] const int made = ::mkdir(own.c_str(), 0700);
    return own;
}

LockPlace lockPlace(const std::string& bellFilePath, LockKind kind) {
    const std::size_t slash = bellFilePath.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : bellFilePath.substr(0, slash);
    const std::string name =
        slash == std::string::npos ? bellFilePath : bellFilePath.substr(slash + 1);
    struct stat bellFolder {};
    if (::stat(folder.c_str(), &bellFolder) != 0) {
        return {{}, "the folder of " + bellFilePath + " cannot be found: " + std::strerror(errno)};
    }

    const std::string runtime = runtimeFolder();
    if (runtime.empty() || runtime.front() != '/') {
        return {{}, "no runtime folder (XDG_RUNTIME_DIR is not an absolute path)"};
    }
    const Fd runtimeFd(::open(runtime.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (std::string problem = unsafeFolder(runtimeFd.get(), runtime); !problem.empty()) {
        return {{}, problem};
    }
    const std::string ours = runtime + "/tintora";
    if (::mkdirat(runtimeFd.get(), "tintora", 0700) != 0 && errno != EEXIST) {
        return {{}, "the folder " + ours + " cannot be made: " + std::strerror(errno)};
    }
    const Fd oursFd(
        ::openat(runtimeFd.get(), "tintora", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (std::string problem = unsafeFolder(oursFd.get(), ours); !problem.empty()) {
        return {{}, problem};
    }

    const std::string file = std::string(kind == LockKind::Ringer ? "ringer-" : "service-") +
                             std::to_string(static_cast<unsigned long long>(bellFolder.st_dev)) +
                             '-' +
                             std::to_string(static_cast<unsigned long long>(bellFolder.st_ino)) +
                             '-' + nameForLock(name) + ".lock";
    const std::string path = ours + '/' + file;
    struct stat lock {};
    if (::fstatat(oursFd.get(), file.c_str(), &lock, AT_SYMLINK_NOFOLLOW) == 0 &&
        (!S_ISREG(lock.st_mode) || lock.st_uid != ::geteuid())) {
        return {{}, "the lock file " + path + " is not a regular file of ours"};
    }
    return {path, {}};
}

} // namespace tintora
