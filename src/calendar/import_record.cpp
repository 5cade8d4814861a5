// SPDX-License-Identifier: GPL-3.0-or-later
// The record of calendar imports: one line per item, tab-separated, escaped.
#include "import_record.h"

#include "core/files.h"
#include "core/tab_fields.h"
#include "local_time.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace tintora {
namespace {

// The trailing number is part of the line, so a record whose first line differs in any way is
// refused.
constexpr std::string_view FirstLine = "Tintora calendar imports 1";

// Turns seconds of the day into hours, minutes and seconds: 3725 gives "01:02:05".
std::string clockText(int second) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", second / 3600, second / 60 % 60,
                  second % 60);
    return text;
}

} // namespace

// The name and a tab, then, for any type but xSelect, only "kind" and the type's number, with
// times and dates left out. For xSelect it adds "all day" or the wall-clock start and end as
// HH:MM:SS-HH:MM:SS, a tab, and the dates as YYYY-MM-DD joined by commas. Two exceptions with
// equal keys are one and the same to the import.
std::string ExceptionKey(const ExRec& ex) {
    std::string key = ex.ExName + '\t';
    if (ex.ExType != ExTypes::xSelect) {
        return key + "kind " + std::to_string(static_cast<int>(ex.ExType));
    }
    if (ex.ExSelType == ExSelTypes::xAll) {
        key += "all day";
    } else {
        key += clockText(secondOfDay(wallOf(ex.ExTStart))) + '-' +
               clockText(secondOfDay(wallOf(ex.ExTEnd)));
    }
    key += '\t';
    // Starts at 1 as ExDays does, and stops at the end of ExDays even when ExDayCnt counts more.
    for (std::int32_t k = 1; k <= ex.ExDayCnt && k < static_cast<std::int32_t>(ex.ExDays.size());
         ++k) {
        const DateParts date = decodeDate(ex.ExDays[static_cast<std::size_t>(k)]);
        char text[16];
        std::snprintf(text, sizeof text, "%s%04d-%02d-%02d", k > 1 ? "," : "", date.year,
                      date.month, date.day);
        key += text;
    }
    return key;
}

std::string ImportRecordPath(const std::string& bellFilePath) {
    // The record sits beside the bell file: school.bell gives school.bell.calendars.
    return bellFilePath + ".calendars";
}

ImportRecordReading ParseImportRecord(std::string_view text) {
    ImportRecordReading reading;
    int number = 0;
    // Any problem clears the record, so a failed reading never carries part of one.
    const auto problem = [&](const std::string& what) {
        reading.problem = "line " + std::to_string(number) + ": " + what;
        reading.record = {};
        return reading;
    };
    for (const std::string_view line : SplitLines(text)) {
        ++number;
        if (number == 1) {
            if (line != FirstLine) {
                return problem("this is not a record of calendar imports");
            }
            continue;
        }
        const auto parts = SplitTabFields(line);
        auto& calendars = reading.record.calendars;
        // A calendar line starts a new calendar, and uid and exception lines join the last one, so
        // one of them before any calendar line is refused. Empty lines are skipped.
        if (parts[0] == "calendar" && parts.size() == 2) {
            calendars.push_back({UnescapeTabField(parts[1]), {}, {}});
        } else if (calendars.empty() && !line.empty()) {
            return problem("an entry comes before its calendar");
        } else if (parts[0] == "uid" && parts.size() == 2) {
            calendars.back().uids.push_back(UnescapeTabField(parts[1]));
        } else if (parts[0] == "exception" && parts.size() == 3) {
            calendars.back().exceptions.push_back(
                {UnescapeTabField(parts[1]), UnescapeTabField(parts[2])});
        } else if (!line.empty()) {
            // The problem quotes at most 40 characters of the line.
            return problem("\"" + std::string(line.substr(0, 40)) + "\" is not understood");
        }
    }
    return reading;
}

ImportRecordReading ReadImportRecord(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ImportRecordReading reading;
        // Only a file that errno reports as not existing is an empty record; any other failure to
        // open is a problem.
        if (errno != ENOENT) {
            reading.problem = "it cannot be opened";
        }
        return reading;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParseImportRecord(text);
}

// Writes the form ParseImportRecord reads: the first line, then each calendar followed by its uid
// and exception lines, each field passed through EscapeTabField.
std::string ImportRecordText(const ImportRecord& record) {
    std::string text(FirstLine);
    text += '\n';
    for (const RecordedCalendar& calendar : record.calendars) {
        text += "calendar\t" + EscapeTabField(calendar.name) + '\n';
        for (const std::string& uid : calendar.uids) {
            text += "uid\t" + EscapeTabField(uid) + '\n';
        }
        for (const RecordedException& ex : calendar.exceptions) {
            text += "exception\t" + EscapeTabField(ex.uid) + '\t' + EscapeTabField(ex.key) + '\n';
        }
    }
    return text;
}

int WriteImportRecord(const std::string& path, const ImportRecord& record) {
    return replaceFileAtomically(path, ImportRecordText(record));
}

} // namespace tintora
