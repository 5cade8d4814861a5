// SPDX-License-Identifier: GPL-3.0-or-later
// The rotating daily log files: naming, pruning, and writing each entry flushed to disk
#include "shell/log_writer.h"

#include "core/files.h"
#include "shell/app_paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tintora {

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";
constexpr std::string_view Prefix = "log-";
constexpr std::string_view Extension = ".txt";
// The 19 characters hold six zero-padded fields joined by five dashes.
constexpr std::size_t StampLength = 19; // yyyy-mm-dd-hh-nn-ss

// Rounds toward minus infinity, so a moment before the epoch falls in the earlier day:
// floorDiv(-1, 86400000) is -1 where plain division gives 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - (a % b != 0 && a < 0 ? 1 : 0);
}

// Reads count decimal digits at pos into out; the caller must already have checked that the string
// is long enough.
bool digitsAt(const std::string& s, std::size_t pos, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') {
            return false;
        }
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// The day number of a log file name's timestamp, when the name is one of ours.
std::optional<std::int64_t> parseName(const std::string& name) {
    const std::size_t stampEnd = Prefix.size() + StampLength;
    // The length check also keeps every index read below inside the name.
    if (name.size() < stampEnd + Extension.size() || !name.starts_with(Prefix) ||
        !name.ends_with(Extension)) {
        return std::nullopt;
    }
    // Only 'a's may stand between the stamp and the extension, as openNew adds them when a name is
    // taken.
    for (std::size_t i = stampEnd; i < name.size() - Extension.size(); ++i) {
        if (name[i] != 'a') {
            return std::nullopt;
        }
    }
    const std::size_t p = Prefix.size();
    for (const std::size_t dash : {p + 4, p + 7, p + 10, p + 13, p + 16}) {
        if (name[dash] != '-') {
            return std::nullopt;
        }
    }
    int year, month, day, hour, minute, second;
    // Hour, minute and second are range-checked here; the date itself is checked by tryEncodeDate.
    if (!digitsAt(name, p, 4, year) || !digitsAt(name, p + 5, 2, month) ||
        !digitsAt(name, p + 8, 2, day) || !digitsAt(name, p + 11, 2, hour) ||
        !digitsAt(name, p + 14, 2, minute) || !digitsAt(name, p + 17, 2, second) || hour > 23 ||
        minute > 59 || second > 59) {
        return std::nullopt;
    }
    const auto date = tryEncodeDate(year, month, day);
    if (!date) {
        return std::nullopt;
    }
    // The time of day is dropped: only the day number is returned.
    return static_cast<std::int64_t>(*date);
}

} // namespace

std::string logFolder(const std::string& appDir) {
    return appDir + "logs";
}

bool isLogFileName(const std::string& name) {
    return parseName(name).has_value();
}

std::optional<std::int64_t> logFileDay(const std::string& name) {
    return parseName(name);
}

std::string logFileName(std::int64_t utcMillis) {
    const TDateTime moment = fromMillis(utcMillis);
    const DateParts d = decodeDate(moment);
    const TimeParts t = decodeTime(moment);
    char name[64];
    std::snprintf(name, sizeof name, "log-%04d-%02d-%02d-%02d-%02d-%02d.txt", d.year, d.month,
                  d.day, t.hour, t.minute, t.second);
    return name;
}

std::vector<std::string> listLogFiles(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat info {};
        // Only regular files count: with AT_SYMLINK_NOFOLLOW a symbolic link reports itself, so
        // links and folders with log-like names are skipped.
        if (isLogFileName(name) &&
            ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode)) {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    // Fixed-width stamps make name order creation order; since '.' sorts before 'a', the order
    // runs ss.txt, ssa.txt, ssaa.txt.
    std::sort(names.begin(), names.end());
    return names;
}

std::string formatLogLine(TDateTime local, const std::string& text) {
    const DateParts d = decodeDate(local);
    const TimeParts t = decodeTime(local);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "[%04d-%02d-%02d %02d:%02d:%02d.%03d] Message: ", d.year,
                  d.month, d.day, t.hour, t.minute, t.second, t.msec);
    std::string line(stamp);
    line.append(text).append("\r\n");
    return line;
}

LogWriter::LogWriter(std::string folder, const Clock& clock, std::int64_t maxSize, int maxFiles)
    : folder_(std::move(folder))
    , clock_(clock)
    , maxSize_(maxSize)
    , maxFiles_(maxFiles) {}

LogWriter::~LogWriter() {
    close();
}

void LogWriter::StartLogging() {
    try {
        ::mkdir(folder_.c_str(), 0777); // an existing folder is fine
        close();
        // Appends to the newest file if there is one; when none opens, writeEntry creates a new
        // file for the start line.
        openNewest();
        writeEntry("----------------------Starting New Instance----------------------");
    } catch (...) {
        // Logging must never stop the program.
    }
}

void LogWriter::LogVersion() {
    try {
        writeEntry(AppName + " Version: " + AppVersion);
        writeEntry("Build Number: 2a");
    } catch (...) {
    }
}

void LogWriter::WriteLog(const std::string& text) {
    try {
        writeEntry(text);
    } catch (...) {
    }
}

void LogWriter::StopLogging() {
    WriteLog("Exiting Tintora");
    WriteLog(AppName + " logging shutting down");
    close();
}

void LogWriter::writeEntry(const std::string& text) {
    // The UTC moment picks the file's day; the local moment goes into the line's stamp.
    const std::int64_t utc = toMillis(clock_.utcNow());
    const std::string line = formatLogLine(clock_.now(), text);
    const auto size = static_cast<std::int64_t>(line.size());
    // A line that would not fit a fresh file even after its byte order mark is dropped and not
    // counted as lost.
    if (static_cast<std::int64_t>(Bom.size()) + size > maxSize_) {
        return; // would not fit even a new file
    }
    if (fd_ >= 0 &&
        (floorDiv(utc, MillisPerDay) != currentDay_ || currentSize_ + size > maxSize_)) {
        close();
    }
    if (fd_ < 0 && !openNew(utc)) {
        // openNew leaves errno set by the step that failed, so a full disk counts this line as
        // lost.
        countIfDiskFull(errno);
        return;
    }
    // The lost-line count is written before the new line, and it is cleared only once that note is
    // written.
    if (linesLost_ > 0) {
        const std::string note =
            formatLogLine(clock_.now(), std::to_string(linesLost_) +
                                            " log lines were lost while the disk was full");
        if (const int error = writeWhole(note); error != 0) {
            // If the note cannot be written, the current line is lost as well and adds to the
            // count.
            countIfDiskFull(error);
            return;
        }
        linesLost_ = 0;
    }
    countIfDiskFull(writeWhole(line));
}

int LogWriter::writeWhole(const std::string& line) {
    struct stat before {};
    // The size before the write is the point to cut back to if the write comes out partial.
    if (::fstat(fd_, &before) != 0) {
        return errno;
    }
    if (const int error = writeAll(fd_, line); error != 0) {
        // A line cut short would glue the next one onto it: take the part back. Shrinking needs
        // no room; if even that fails there is nothing more to do.
        [[maybe_unused]] const int truncated = ::ftruncate(fd_, before.st_size);
        return error;
    }
    currentSize_ += static_cast<std::int64_t>(line.size());
    ::fdatasync(fd_);
    return 0;
}

void LogWriter::countIfDiskFull(int error) {
    // Only these three codes mean there is no room; each counts one line.
    if (error == ENOSPC || error == EDQUOT || error == EFBIG) {
        ++linesLost_;
    }
}

bool LogWriter::openNewest() {
    const auto names = listLogFiles(folder_);
    return !names.empty() && openFile(names.back());
}

bool LogWriter::openNew(std::int64_t utcMillis) {
    std::string name = logFileName(utcMillis);
    // O_EXCL never takes over an existing file, for instance one another process created; each
    // clash adds an 'a', up to 1000 tries.
    for (int tries = 0; tries < 1000; ++tries) {
        const std::string path = folder_ + "/" + name;
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0) {
            fd_ = fd;
            currentName_ = name;
            currentPath_ = path;
            currentSize_ = static_cast<std::int64_t>(Bom.size());
            currentDay_ = floorDiv(utcMillis, MillisPerDay);
            if (const int error = writeAll(fd_, Bom); error != 0) {
                // Keep no empty file behind, or a full disk would leave one per line.
                close();
                ::unlink(path.c_str());
                // errno is restored after close and unlink, so writeEntry still sees the disk-full
                // error.
                errno = error;
                return false;
            }
            // Pruning after the new file exists counts it among maxFiles and, being current, keeps
            // it.
            prune();
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
        name.insert(name.end() - static_cast<std::ptrdiff_t>(Extension.size()), 'a');
    }
    return false;
}

bool LogWriter::openFile(const std::string& name) {
    const std::string path = folder_ + "/" + name;
    // No O_CREAT: the file must already exist; O_NOFOLLOW refuses a symbolic link.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    currentName_ = name;
    currentPath_ = path;
    // The existing size counts toward maxSize, so a nearly full file is left at the first line
    // that does not fit.
    currentSize_ = info.st_size;
    // The day comes from the file's name, so a file of an earlier UTC day is closed at the first
    // entry.
    currentDay_ = logFileDay(name).value_or(0);
    prune();
    return true;
}

void LogWriter::prune() {
    auto names = listLogFiles(folder_);
    // Names run oldest first, and the current file is skipped; e.g. 22 files with maxFiles 20
    // removes the two oldest.
    auto excess = static_cast<std::ptrdiff_t>(names.size()) - maxFiles_;
    for (const std::string& name : names) {
        if (excess <= 0) {
            break;
        }
        if (name == currentName_) {
            continue;
        }
        ::unlink((folder_ + "/" + name).c_str());
        --excess;
    }
}

void LogWriter::close() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    currentName_.clear();
    currentPath_.clear();
}

EventLogFile::~EventLogFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool EventLogFile::open(const std::string& path) {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    return fd_ >= 0;
}

void OpenEventLog(EventLogFile& file, const std::string& appDir, Messages& messages) {
    // A failure only warns; the program goes on without the event log.
    if (!file.open(appDir + EventLogFileName)) {
        messages.warning(EventLogWarning);
    }
}

} // namespace tintora
