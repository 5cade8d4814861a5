// SPDX-License-Identifier: GPL-3.0-or-later
// The lock every writer of a bell file holds while it reads, changes and replaces the file.
#pragma once

#include <chrono>
#include <string>

namespace tintora {

// An advisory lock on bellFilePath + ".lock", held through an open file description, so two
// writers (two processes, or two objects of one process) never interleave their read-change-write
// and the kernel lets go of it when its holder dies. It waits up to `wait` for another writer.
// Within one thread it nests: a writer that holds it over a larger step (an import that also
// keeps a record beside the file) can make the store's own change inside that step.
class BellFileLock {
public:
    explicit BellFileLock(const std::string& bellFilePath,
                          std::chrono::milliseconds wait = std::chrono::seconds(5));
    ~BellFileLock();
    BellFileLock(const BellFileLock&) = delete;
    BellFileLock& operator=(const BellFileLock&) = delete;

    // Another writer kept the lock for the whole wait.
    bool busy() const { return busy_; }
    // The lock file could not be opened (a missing or read-only folder): nothing else can write
    // the bell file there either, so the writer goes on and its write reports the failure.
    const std::string& problem() const { return problem_; }

private:
    // The bytes of the lock file locked: the writers' lock, and the turnstile before it.
    static constexpr short WriterByte = 0;
    static constexpr short Turnstile = 1;
    bool take(short byte, std::chrono::steady_clock::time_point giveUp);
    void release(short byte);

    std::string path_;
    int fd_ = -1;
    bool nested_ = false;
    bool busy_ = false;
    std::string problem_;
};

std::string bellFileLockPath(const std::string& bellFilePath);

} // namespace tintora
