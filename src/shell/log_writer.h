// SPDX-License-Identifier: GPL-3.0-or-later
// The rotating text log of daily files, size- and count-limited, failures silent
#pragma once

#include "core/clock.h"
#include "core/log_sink.h"
#include "core/messages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tintora {

// The rotating text log in a folder of daily files "log-yyyy-mm-dd-hh-nn-ss.txt" (the UTC
// moment the file was created, "a" added until the name is free). Each file starts with a UTF-8
// byte order mark; each entry is "[yyyy-mm-dd hh:nn:ss.zzz] Message: text" in local time, ended
// by CR LF and flushed to disk at once. A line of another UTC day than the file's, or one that
// would take the file beyond maxSize, starts a new file; a line that cannot fit even a new file
// is dropped. At most maxFiles log files are kept; nothing else in the folder is ever touched.
// A line is written whole or not at all. A line lost to a full disk is counted, and the count is
// written ("N log lines were lost while the disk was full") before the next line that fits; any
// other failure loses the line silently.
class LogWriter final : public LogSink {
public:
    static constexpr std::int64_t DefaultMaxSize = 10'485'760;
    static constexpr int DefaultMaxFiles = 20;

    LogWriter(std::string folder, const Clock& clock, std::int64_t maxSize = DefaultMaxSize,
              int maxFiles = DefaultMaxFiles);
    ~LogWriter() override;
    LogWriter(const LogWriter&) = delete;
    LogWriter& operator=(const LogWriter&) = delete;

    // Creates the folder (failures ignored), opens the newest log file for appending (or a new
    // one) and writes the start line.
    void StartLogging();
    // AppName + " Version: " + AppVersion, then "Build Number: 2a".
    void LogVersion();
    // One entry; never fails.
    void WriteLog(const std::string& text) override;
    // "Exiting Tintora" and AppName + " logging shutting down", through WriteLog; then closes.
    void StopLogging();

    // The file in use; empty when none is open.
    const std::string& currentFile() const { return currentPath_; }

private:
    void writeEntry(const std::string& text);
    // Appends the line whole, or leaves the file as it was; 0 or the errno.
    int writeWhole(const std::string& line);
    void countIfDiskFull(int error);
    bool openNewest();
    bool openNew(std::int64_t utcMillis);
    bool openFile(const std::string& name);
    void prune();
    void close();

    std::string folder_;
    const Clock& clock_;
    std::int64_t maxSize_;
    int maxFiles_;
    int fd_ = -1;
    std::string currentPath_;
    std::string currentName_;
    std::int64_t currentSize_ = 0;
    std::int64_t currentDay_ = 0; // UTC day number of the file in use
    int linesLost_ = 0;           // to a full disk, since the last line written
};

// AppDir + "logs".
std::string logFolder(const std::string& appDir);

// Whether a name is one of the log's files: "log-", a readable timestamp, any "a"s, ".txt".
bool isLogFileName(const std::string& name);
// The UTC day number (days since 30 December 1899) in such a name.
std::optional<std::int64_t> logFileDay(const std::string& name);
// "log-yyyy-mm-dd-hh-nn-ss.txt" for a UTC moment in milliseconds since 30 December 1899.
std::string logFileName(std::int64_t utcMillis);
// The log files of a folder in name order (oldest first).
std::vector<std::string> listLogFiles(const std::string& folder);

// "[yyyy-mm-dd hh:nn:ss.zzz] Message: text\r\n".
std::string formatLogLine(TDateTime local, const std::string& text);

// The event log file AppDir + "allog.txt", held open for appending while the program runs;
// nothing is written to it.
class EventLogFile {
public:
    EventLogFile() = default;
    ~EventLogFile();
    EventLogFile(const EventLogFile&) = delete;
    EventLogFile& operator=(const EventLogFile&) = delete;

    // Opens (creating when missing) for appending; false when that fails. The caller then shows
    // the warning "Error appending log" and goes on.
    bool open(const std::string& path);
    bool isOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

inline constexpr const char* EventLogFileName = "allog.txt";
inline constexpr const char* EventLogWarning = "Error appending log";

// Opens appDir + "allog.txt"; on failure shows EventLogWarning and goes on.
void OpenEventLog(EventLogFile& file, const std::string& appDir, Messages& messages);

} // namespace tintora
