// SPDX-License-Identifier: GPL-3.0-or-later
// Who rings a bell file: a lock file in the user's runtime folder, held by the one ringing process.
#pragma once

#include "core/tdatetime.h"
#include "runtime/lock_folder.h"

#include <optional>
#include <string>

namespace tintora {

// A lock on a file held through an open descriptor (an open-file-description lock), so the
// kernel drops it when the holder ends in any way: a lock left by a killed process is free.
// Two FileLocks on one path exclude each other, also within one process. The file also carries
// a short text from its holder. Only a regular file of this user is locked: a link is not
// followed, and a file of another user is refused (see problem()).
class FileLock {
public:
    explicit FileLock(std::string path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // True when this object holds the lock (now or already). False when another holder has it,
    // or when the file cannot be opened or is not a regular file of ours (see problem()).
    bool tryLock();
    bool locked() const { return fd_ >= 0; }
    void unlock();

    // The file's text; read before replacing it, for what an earlier holder left.
    std::string content() const;
    // Replaces the text; only while locked.
    void setContent(const std::string& text);

    const std::string& path() const { return path_; }
    // Why the lock file could not be opened at the last try; empty otherwise.
    const std::string& problem() const { return problem_; }

private:
    std::string path_;
    int fd_ = -1;
    std::string problem_;
};

// The text of the lock file when somebody holds its lock, read without taking the lock;
// nothing when the lock is free, or the file does not exist or is not a regular file of ours.
std::optional<std::string> lockHolderContent(const std::string& path);

enum class RingerRole { Service, Window };

const char* ringerRoleName(RingerRole role);

// Who rings the bells of a bell file, for messages: "the background service (pid N)" or
// "a window (pid N)"; nothing when nobody does (or no ringer lock can be taken safely).
std::optional<std::string> currentRinger(const std::string& bellFilePath);

// What the first line of the ringer lock file says: "<role> <pid> <moment>", the moment being the
// latest bell the holder (or one before it) fired, in milliseconds of local time, or "-". The
// second line is the bell file's path, for a person who looks.
struct RingerRecord {
    RingerRole role = RingerRole::Window;
    long pid = 0;
    std::optional<TDateTime> lastFired;
};
std::string formatRingerRecord(const RingerRecord& record);
std::optional<RingerRecord> parseRingerRecord(const std::string& text);

// The ringer role of one process. The process rings only while it holds the lock; the moment
// of every bell it fires is written into the lock file before the bell is handed to the player,
// so a process that takes the lock over knows where the previous ringer stopped. Where the lock
// cannot be taken safely (see lockPlace) the process does not ring at all: ringing without the
// lock would let a second program ring every bell again.
class RingerLock {
public:
    RingerLock(const std::string& bellFilePath, RingerRole role, long pid);

    // True when this process holds the ringer lock (now or already). On taking the lock the
    // previous ringer's last fired moment is read; see previousLastFired().
    bool tryAcquire();
    bool held() const { return lock_ && lock_->locked(); }
    void release();

    void recordFired(TDateTime moment);
    // The latest moment any ringer of this bell file had fired when this process took the lock.
    std::optional<TDateTime> previousLastFired() const { return previousLastFired_; }

    // Why the lock could not be taken safely at the last try; empty when it could, or when
    // another process simply holds it.
    const std::string& problem() const { return problem_; }

private:
    void writeRecord();

    std::string bellFilePath_;
    std::optional<FileLock> lock_;
    std::string problem_;
    RingerRecord record_;
    std::optional<TDateTime> previousLastFired_;
};

// How far back a ringer that takes over from another looks for bells the other did not fire.
inline constexpr std::int64_t HandOverGraceMillis = 10'000;

// The moment a ringer that takes over while running builds its schedule from: just after the
// last bell any ringer fired, but no more than HandOverGraceMillis before now.
TDateTime takeOverFrom(TDateTime now, const std::optional<TDateTime>& previousLastFired);

// The moment a ringer that starts builds its schedule from: just after the last bell any ringer
// fired, however long ago, since nobody may have rung since. The trigger's own rule then
// applies: what is overdue beyond MissedBellLimit is logged missed, not rung, and the lines are
// bounded. Never after now: a last bell ahead of the clock (the clock was set back meanwhile)
// does not hold back the bells due from now on.
TDateTime startFrom(TDateTime now, TDateTime lastFired);

} // namespace tintora
