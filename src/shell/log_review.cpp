// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the program's log back: the last bell and the recent sound and clock problems.
#include "shell/log_review.h"

#include "core/fixed_clock.h"
#include "core/overdue_bells.h"
#include "core/schedule_builder.h"
#include "shell/log_writer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <span>

namespace tintora {

namespace {

constexpr std::string_view PlayingPrefix = "Playing scheduled event - Sound File: ";
constexpr std::string_view StartLine = "----------------------Starting New Instance";

// A bell that logged one of these after its start line did not sound.
constexpr std::string_view BellFailures[] = {
    "Unable to find sound file: ", "Invalid file name: ",        "Unknown file extension: ",
    "Error playing sound: ",       "Error playing sound file: ",
};
constexpr std::string_view SoundProblems[] = {
    "Unable to find sound file: ",   "Invalid file name: ",        "Unknown file extension: ",
    "Error playing sound: ",         "Error playing sound file: ", "Error stopping audio: ",
    "Unable to find sound device: ", "Missed scheduled event - ",
};
// The synchroniser's failures; the background service logs its warnings too.
constexpr std::string_view ClockProblems[] = {
    "Error updating system time: ", "System time not updated: ", "No time server selected",
    "Please select or enter a time server first."};
// A bell rings this late at most, unless the user raised the window's missed-bell limit.
constexpr std::int64_t LateRingMillis = OverduePolicy{}.limitMillis;

bool startsWithAny(const std::string& text, std::span<const std::string_view> prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&text](std::string_view prefix) { return text.starts_with(prefix); });
}

std::vector<LoggedEntry> readEntries(const std::string& path) {
    std::vector<LoggedEntry> entries;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (auto entry = parseLogLine(line)) {
            entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

void sortByStamp(std::vector<LoggedEntry>& entries) {
    // The stamps are fixed-width: text order is time order. Lines of one moment keep their
    // order within their file.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LoggedEntry& a, const LoggedEntry& b) { return a.stamp < b.stamp; });
}

// Every bell the player started, oldest first, each with the failure logged for it.
std::vector<LoggedBell> startedBells(const std::vector<LoggedEntry>& entries) {
    std::vector<LoggedBell> bells;
    bool bellOpen = false; // a failure line may still belong to the last bell
    for (const LoggedEntry& entry : entries) {
        if (entry.text.starts_with(PlayingPrefix)) {
            bells.push_back({entry, entry.text.substr(PlayingPrefix.size()), std::nullopt, ""});
            bellOpen = true;
        } else if (entry.text.starts_with(StartLine)) {
            bellOpen = false; // a new run
        } else if (bellOpen && startsWithAny(entry.text, BellFailures)) {
            bells.back().failure = entry;
            bellOpen = false;
        }
    }
    return bells;
}

// The entries of the schedule with a logged bell's sound that fell due within the late-ring limit
// before it, oldest first. A schedule is built only for a sound some bell has, and once a line.
class DueSchedule {
public:
    explicit DueSchedule(const BellTables& tables)
        : tables_(tables) {
        for (std::int32_t i = 1; i <= tables.AlarmCount; ++i) {
            sounds_.insert(tables.Alarms[static_cast<std::size_t>(i)].mu.wavfile);
        }
    }

    const std::vector<AlarmSchedT>& before(const LoggedBell& bell) {
        static const std::vector<AlarmSchedT> none;
        if (!sounds_.contains(bell.soundFile)) {
            return none;
        }
        const auto [known, added] = known_.try_emplace(bell.start.stamp + '\n' + bell.soundFile);
        if (added) {
            const std::int64_t rang = toMillis(bell.start.moment);
            const BellTables schedule =
                ScheduledCopy(tables_, FixedClock(fromMillis(rang - LateRingMillis - 1)));
            for (std::int32_t i = 1; i <= schedule.SchedCount; ++i) {
                const AlarmSchedT& entry = schedule.AlarmSched[static_cast<std::size_t>(i)];
                if (toMillis(entry.altime) > rang) {
                    break;
                }
                if (bellOf(entry).mu.wavfile == bell.soundFile) {
                    known->second.push_back(entry);
                }
            }
        }
        return known->second;
    }

    const AlRec& bellOf(const AlarmSchedT& entry) const {
        return tables_.Alarms[static_cast<std::size_t>(entry.alnumber)];
    }

private:
    const BellTables& tables_;
    std::set<std::string> sounds_;
    std::map<std::string, std::vector<AlarmSchedT>> known_;
};

// The name of the bell that bells[index] rang for, or nothing for a "Test Bell": of the entries
// due before it, the first that no earlier line of that sound rang already.
std::optional<std::string> scheduledBellName(const std::vector<LoggedBell>& bells,
                                             std::size_t index, DueSchedule& dueSchedule) {
    const LoggedBell& bell = bells[index];
    const std::vector<AlarmSchedT>& due = dueSchedule.before(bell);
    if (due.empty()) {
        return std::nullopt;
    }
    const std::int64_t firstDue = toMillis(due.front().altime);
    std::size_t rungAlready = 0;
    for (std::size_t j = index; j-- > 0 && toMillis(bells[j].start.moment) >= firstDue;) {
        rungAlready += bells[j].soundFile == bell.soundFile ? 1 : 0;
    }
    if (rungAlready >= due.size()) {
        return std::nullopt;
    }
    return dueSchedule.bellOf(due[rungAlready]).alname;
}

// The last of the logged bells that the schedule rang, with its name.
std::optional<LoggedBell> lastScheduledBell(const std::vector<LoggedEntry>& entries,
                                            DueSchedule& dueSchedule) {
    const std::vector<LoggedBell> bells = startedBells(entries);
    for (std::size_t i = bells.size(); i-- > 0;) {
        if (auto name = scheduledBellName(bells, i, dueSchedule)) {
            LoggedBell found = bells[i];
            found.name = std::move(*name);
            return found;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<LoggedEntry> parseLogLine(std::string line) {
    if (line.starts_with("\xEF\xBB\xBF")) {
        line.erase(0, 3);
    }
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.pop_back();
    }
    constexpr std::string_view Level = "] Message: ";
    if (line.size() < 25 + Level.size() || line[0] != '[' ||
        line.compare(24, Level.size(), Level) != 0) {
        return std::nullopt;
    }
    int y, mo, d, h, mi, s, ms;
    char tail;
    if (std::sscanf(line.c_str(), "[%4d-%2d-%2d %2d:%2d:%2d.%3d%c", &y, &mo, &d, &h, &mi, &s, &ms,
                    &tail) != 8 ||
        tail != ']') {
        return std::nullopt;
    }
    const auto date = tryEncodeDate(y, mo, d);
    const auto time = tryEncodeTime(h, mi, s, ms);
    if (!date || !time) {
        return std::nullopt;
    }
    return LoggedEntry{*date + *time, line.substr(1, 23), line.substr(24 + Level.size())};
}

bool isSoundProblem(const std::string& text) {
    return startsWithAny(text, SoundProblems);
}

bool isClockProblem(const std::string& text) {
    return startsWithAny(text, ClockProblems);
}

LogReview reviewLog(const std::string& folder, TDateTime since, const BellTables& tables) {
    const std::int64_t sinceMillis = toMillis(since);
    // Local and UTC differ by less than a day: one day earlier is enough to hold `since`.
    const std::int64_t firstDay = sinceMillis / MillisPerDay - 1;
    std::vector<std::string> names = listLogFiles(folder);
    std::vector<LoggedEntry> entries;
    DueSchedule dueSchedule(tables);
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (logFileDay(*name).value_or(0) < firstDay) {
            sortByStamp(entries);
            if (lastScheduledBell(entries, dueSchedule)) {
                break;
            }
        }
        std::vector<LoggedEntry> more = readEntries(folder + "/" + *name);
        entries.insert(entries.end(), std::make_move_iterator(more.begin()),
                       std::make_move_iterator(more.end()));
    }
    sortByStamp(entries);

    LogReview review;
    review.lastBell = lastScheduledBell(entries, dueSchedule);
    for (const LoggedEntry& entry : entries) {
        if (toMillis(entry.moment) >= sinceMillis &&
            (isSoundProblem(entry.text) || isClockProblem(entry.text))) {
            review.problems.push_back(entry);
        }
    }
    return review;
}

} // namespace tintora
