// SPDX-License-Identifier: GPL-3.0-or-later
// Who rings a bell file: a lock file in the user's runtime folder, held by the one ringing process.
#include "runtime/ringer_lock.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tintora {

namespace {

// l_start 0 with l_len 0 covers the file from its start to any length, so the lock spans the whole
// file however it grows.
struct flock wholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    lock.l_pid = 0; // required by the open-file-description calls
    return lock;
}

// pread leaves the descriptor's offset alone and is retried on EINTR. Reading stops at end of file
// or error, or once more than 4096 bytes are gathered, so a huge file is cut at roughly that size.
std::string readAll(int fd) {
    std::string text;
    char buffer[256];
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0 || text.size() > 4096) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        offset += n;
    }
}

bool regularFileOfOurs(int fd) {
    struct stat info {};
    // fstat checks the file actually opened, not whatever the path names afterwards; the owner
    // must be the effective user.
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

} // namespace

FileLock::FileLock(std::string path)
    : path_(std::move(path)) {}

FileLock::~FileLock() {
    unlock();
}

bool FileLock::tryLock() {
    // A held lock is reused rather than opened a second time, which would make a second
    // description that conflicts with the first.
    if (fd_ >= 0) {
        return true;
    }
    // O_CREAT with 0600 makes a missing lock file private to the user, and O_NOFOLLOW refuses a
    // symbolic link.
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        problem_ = "cannot open " + path_ + ": " + std::strerror(errno);
        return false;
    }
    if (!regularFileOfOurs(fd)) {
        ::close(fd);
        problem_ = path_ + " is not a regular file of ours";
        return false;
    }
    // Cleared before locking, so a lock simply held elsewhere leaves problem() empty: busy is not
    // a problem.
    problem_.clear();
    struct flock lock = wholeFile(F_WRLCK);
    // F_OFD_SETLK does not wait; any conflicting holder makes it fail at once.
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

// Safe to call repeatedly; fd_ is reset, so the destructor's call after release() does nothing.
void FileLock::unlock() {
    if (fd_ >= 0) {
        ::close(fd_); // closing the last descriptor of the description drops the lock
    }
    fd_ = -1;
}

std::string FileLock::content() const {
    if (fd_ >= 0) {
        return readAll(fd_);
    }
    // Not locked: the file is read through a fresh read-only descriptor, and an unopenable or
    // foreign file gives an empty text.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return {};
    }
    std::string text = regularFileOfOurs(fd) ? readAll(fd) : std::string();
    ::close(fd);
    return text;
}

void FileLock::setContent(const std::string& text) {
    if (fd_ < 0) {
        return;
    }
    // Write first, then cut: a reader sees the new text, perhaps followed by the old tail,
    // which the parsers ignore after the first line.
    if (::pwrite(fd_, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size())) {
        (void)::ftruncate(fd_, static_cast<off_t>(text.size()));
    }
}

std::optional<std::string> lockHolderContent(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return std::nullopt;
    }
    struct flock lock = wholeFile(F_WRLCK);
    // F_OFD_GETLK probes with a write lock and reports any conflicting lock. l_type stays F_UNLCK
    // only when nobody holds it.
    const bool held =
        regularFileOfOurs(fd) && ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    std::optional<std::string> text;
    if (held) {
        text = readAll(fd);
    }
    ::close(fd);
    return text;
}

const char* ringerRoleName(RingerRole role) {
    return role == RingerRole::Service ? "service" : "window";
}

// For example, a service with pid 1234 that fired at 5000 ms gives "service 1234 5000\n", and one
// that fired nothing gives "service 1234 -\n".
std::string formatRingerRecord(const RingerRecord& record) {
    std::string text = std::string(ringerRoleName(record.role)) + ' ' + std::to_string(record.pid) +
                       ' ' + (record.lastFired ? std::to_string(toMillis(*record.lastFired)) : "-");
    return text + '\n';
}

std::optional<RingerRecord> parseRingerRecord(const std::string& text) {
    std::istringstream line(text.substr(0, text.find('\n')));
    std::string role, pid, fired, extra;
    // Only the first line counts, and it must hold exactly three words. "window 42" or "window 42
    // - x" is refused.
    if (!(line >> role >> pid >> fired) || (line >> extra)) {
        return std::nullopt;
    }
    RingerRecord record;
    if (role == "service") {
        record.role = RingerRole::Service;
    } else if (role == "window") {
        record.role = RingerRole::Window;
    } else {
        return std::nullopt;
    }
    try {
        std::size_t used = 0;
        record.pid = std::stol(pid, &used);
        // The whole word must be a number, so "42x" fails; stol and stoll throw on non-numbers and
        // overflow, which the catch turns into nothing.
        if (used != pid.size() || record.pid <= 0) {
            return std::nullopt;
        }
        if (fired != "-") {
            const long long millis = std::stoll(fired, &used);
            if (used != fired.size()) {
                return std::nullopt;
            }
            record.lastFired = fromMillis(millis);
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return record;
}

std::optional<std::string> currentRinger(const std::string& bellFilePath) {
    const LockPlace place = lockPlace(bellFilePath, LockKind::Ringer);
    const std::optional<std::string> content =
        place.problem.empty() ? lockHolderContent(place.path) : std::nullopt;
    if (!content) {
        return std::nullopt;
    }
    const std::optional<RingerRecord> record = parseRingerRecord(*content);
    // The lock is held but its first line does not parse, as in a newly created empty file before
    // its holder writes.
    if (!record) {
        return "a program that is starting";
    }
    return std::string(record->role == RingerRole::Service ? "the background service"
                                                           : "a window") +
           " (pid " + std::to_string(record->pid) + ")";
}

RingerLock::RingerLock(const std::string& bellFilePath, RingerRole role, long pid)
    : bellFilePath_(bellFilePath) {
    record_.role = role;
    record_.pid = pid;
}

bool RingerLock::tryAcquire() {
    if (held()) {
        return true;
    }
    // Found afresh at each try: the bell file's folder or the runtime folder may appear later.
    const LockPlace place = lockPlace(bellFilePath_, LockKind::Ringer);
    problem_ = place.problem;
    if (!problem_.empty()) {
        return false;
    }
    // A new path replaces the old FileLock, which is not held at this point.
    if (!lock_ || lock_->path() != place.path) {
        lock_.emplace(place.path);
    }
    if (!lock_->tryLock()) {
        problem_ = lock_->problem();
        return false;
    }
    // The earlier holder's text is read before writeRecord overwrites it. An unreadable record
    // means no known last bell.
    const std::optional<RingerRecord> previous = parseRingerRecord(lock_->content());
    previousLastFired_ = previous ? previous->lastFired : std::nullopt;
    // Carrying the previous moment forward keeps it in the file even if this ringer never fires.
    record_.lastFired = previousLastFired_;
    writeRecord();
    return true;
}

void RingerLock::release() {
    if (lock_) {
        lock_->unlock();
    }
}

void RingerLock::recordFired(TDateTime moment) {
    // Keeps the latest moment, but rewrites the file on every call.
    if (!record_.lastFired || toMillis(moment) > toMillis(*record_.lastFired)) {
        record_.lastFired = moment;
    }
    writeRecord();
}

void RingerLock::writeRecord() {
    if (held()) {
        // The second line is the bell file's path.
        lock_->setContent(formatRingerRecord(record_) + bellFilePath_ + '\n');
    }
}

TDateTime takeOverFrom(TDateTime now, const std::optional<TDateTime>& previousLastFired) {
    const std::int64_t earliest = toMillis(now) - HandOverGraceMillis;
    if (!previousLastFired) {
        // Without any record it looks back the full 10 s.
        return fromMillis(earliest);
    }
    // For example, with now 10:00:30 and a last bell at 10:00:29.500, the start is 10:00:29.501.
    // With a last bell at 09:00, the 10 s limit gives 10:00:20.
    return fromMillis(std::max(earliest, toMillis(*previousLastFired) + 1));
}

TDateTime startFrom(TDateTime now, TDateTime lastFired) {
    // For example, a last bell at 09:00 with now 08:00 (clock set back) starts from 08:00, not
    // 09:00:00.001.
    return fromMillis(std::min(toMillis(now), toMillis(lastFired) + 1));
}

} // namespace tintora
