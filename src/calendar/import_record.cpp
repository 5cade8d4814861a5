// SPDX-License-Identifier: GPL-3.0-or-later
// The record of calendar imports: one line per item, tab-separated, escaped.
#include "import_record.h"

#include "core/files.h"
#include "local_time.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace tintora {
namespace {

constexpr std::string_view FirstLine = "Tintora calendar imports 1";

std::string escaped(std::string_view text) {
    std::string result;
    for (const char c : text) {
        switch (c) {
        case '\\':
            result += "\\\\";
            break;
        case '\t':
            result += "\\t";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        default:
            result += c;
        }
    }
    return result;
}

std::string unescaped(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            result += text[i];
            continue;
        }
        const char next = text[++i];
        result += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return result;
}

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> result;
    for (std::size_t at = 0;;) {
        const std::size_t tab = line.find('\t', at);
        result.push_back(line.substr(at, tab - at));
        if (tab == std::string_view::npos) {
            return result;
        }
        at = tab + 1;
    }
}

std::string clockText(int second) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", second / 3600, second / 60 % 60,
                  second % 60);
    return text;
}

} // namespace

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
    return bellFilePath + ".calendars";
}

ImportRecordReading ParseImportRecord(std::string_view text) {
    ImportRecordReading reading;
    int number = 0;
    const auto problem = [&](const std::string& what) {
        reading.problem = "line " + std::to_string(number) + ": " + what;
        reading.record = {};
        return reading;
    };
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        if (number == 1) {
            if (line != FirstLine) {
                return problem("this is not a record of calendar imports");
            }
            continue;
        }
        const auto parts = fields(line);
        auto& calendars = reading.record.calendars;
        if (parts[0] == "calendar" && parts.size() == 2) {
            calendars.push_back({unescaped(parts[1]), {}, {}});
        } else if (calendars.empty() && !line.empty()) {
            return problem("an entry comes before its calendar");
        } else if (parts[0] == "uid" && parts.size() == 2) {
            calendars.back().uids.push_back(unescaped(parts[1]));
        } else if (parts[0] == "exception" && parts.size() == 3) {
            calendars.back().exceptions.push_back({unescaped(parts[1]), unescaped(parts[2])});
        } else if (!line.empty()) {
            return problem("\"" + std::string(line.substr(0, 40)) + "\" is not understood");
        }
    }
    return reading;
}

ImportRecordReading ReadImportRecord(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ImportRecordReading reading;
        if (errno != ENOENT) {
            reading.problem = "it cannot be opened";
        }
        return reading;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParseImportRecord(text);
}

std::string ImportRecordText(const ImportRecord& record) {
    std::string text(FirstLine);
    text += '\n';
    for (const RecordedCalendar& calendar : record.calendars) {
        text += "calendar\t" + escaped(calendar.name) + '\n';
        for (const std::string& uid : calendar.uids) {
            text += "uid\t" + escaped(uid) + '\n';
        }
        for (const RecordedException& ex : calendar.exceptions) {
            text += "exception\t" + escaped(ex.uid) + '\t' + escaped(ex.key) + '\n';
        }
    }
    return text;
}

int WriteImportRecord(const std::string& path, const ImportRecord& record) {
    return replaceFileAtomically(path, ImportRecordText(record));
}

} // namespace tintora
