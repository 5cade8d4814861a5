// SPDX-License-Identifier: GPL-3.0-or-later
// The bell file's writer lock: an open-file-description lock on a file beside it.
#include "bell_file_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <thread>
#include <unistd.h>

namespace tintora {
namespace {

// How deep this thread holds each lock file.
thread_local std::map<std::string, int> heldHere;

} // namespace

std::string bellFileLockPath(const std::string& bellFilePath) {
    return bellFilePath + ".lock";
}

BellFileLock::BellFileLock(const std::string& bellFilePath, std::chrono::milliseconds wait)
    : path_(bellFileLockPath(bellFilePath)) {
    const std::string& path = path_;
    if (heldHere[path] > 0) {
        nested_ = true;
        ++heldHere[path];
        return;
    }
    // No link is followed: a planted link must not make us create or lock another file.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        problem_ = path + ": " + std::strerror(errno);
        return;
    }
    const auto giveUp = std::chrono::steady_clock::now() + wait;
    // A writer that lets go and at once wants the lock again would take it back between two
    // polls of a waiting one, again and again: so a waiter first holds the turnstile, which such
    // a writer must pass too, and lets go of it once it holds the lock.
    const bool locked = take(Turnstile, giveUp) && take(WriterByte, giveUp);
    if (locked) {
        release(Turnstile);
        ++heldHere[path];
        return;
    }
    busy_ = problem_.empty();
    ::close(fd_);
    fd_ = -1;
}

// Polled rather than waited for in the kernel, so the wait has an end.
bool BellFileLock::take(short byte, std::chrono::steady_clock::time_point giveUp) {
    struct flock request {};
    request.l_type = F_WRLCK;
    request.l_whence = SEEK_SET;
    request.l_start = byte;
    request.l_len = 1;
    while (::fcntl(fd_, F_OFD_SETLK, &request) != 0) {
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
            problem_ = path_ + ": " + std::strerror(errno);
            return false;
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void BellFileLock::release(short byte) {
    struct flock request {};
    request.l_type = F_UNLCK;
    request.l_whence = SEEK_SET;
    request.l_start = byte;
    request.l_len = 1;
    ::fcntl(fd_, F_OFD_SETLK, &request);
}

BellFileLock::~BellFileLock() {
    if (nested_ || fd_ >= 0) {
        --heldHere[path_];
    }
    if (fd_ >= 0) {
        ::close(fd_); // closing the last descriptor of the description lets go of the lock
    }
}

} // namespace tintora
