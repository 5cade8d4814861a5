// SPDX-License-Identifier: GPL-3.0-or-later
// The checks an iCalendar text passes before it is parsed.
#include "calendar_text_check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

namespace tintora {
namespace {

// Upper-cases byte by byte. The cast to unsigned char keeps bytes of 0x80 and above, which UTF-8
// text holds, a valid argument to std::toupper.
std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

// A line as a message quotes it: at most 40 characters.
std::string quoted(std::string_view line) {
    // A line of 50 characters shows its first 40 followed by "...", all in double quotes. A line
    // of 40 or fewer is shown whole.
    constexpr std::size_t Shown = 40;
    std::string shown(line.substr(0, Shown));
    if (line.size() > Shown) {
        shown += "...";
    }
    return "\"" + shown + "\"";
}

std::string lineNumber(int line) {
    return "line " + std::to_string(line);
}

std::string megabytes(std::size_t bytes) {
    char text[32];
    // Binary megabytes with one decimal: MaxCalendarBytes, 5 * 1024 * 1024, reads "5.0 MB".
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

// One content line after unfolding, with the file line it starts on.
struct ContentLine {
    std::string text;
    int line = 0;
};

std::vector<ContentLine> unfolded(std::string_view text) {
    std::vector<ContentLine> lines;
    int number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view raw = text.substr(at, end - at);
        // Steps past the newline. A text that ends in a newline stops here rather than adding an
        // empty last line.
        at = end + 1;
        ++number;
        // Dropping the CR lets CR LF and LF files split the same way.
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
        }
        // A folded line with nothing before it to continue is kept as a line of its own.
        if (!raw.empty() && (raw.front() == ' ' || raw.front() == '\t') && !lines.empty()) {
            lines.back().text += raw.substr(1);
        } else {
            lines.push_back({std::string(raw), number});
        }
    }
    return lines;
}

// The colon that ends a line's name and parameters: one inside a quoted parameter value, as in
// TZID="(UTC+01:00) Amsterdam", does not count.
std::size_t valueColon(std::string_view line) {
    // Toggles at every quote, so a colon counts only outside a pair of quotes. With no such colon
    // the result is npos.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == ':' && !quoted) {
            return i;
        }
    }
    return std::string_view::npos;
}

bool datesOfEvent(const std::string& name) {
    for (const char* kept :
         {"DTSTART", "DTEND", "DURATION", "RRULE", "RDATE", "EXDATE", "RECURRENCE-ID", "UID"}) {
        if (name == kept) {
            return true;
        }
    }
    return false;
}

struct Open {
    std::string name;
    int line = 0;
};

} // namespace

std::string CalendarSizeProblem(std::size_t bytes) {
    if (bytes <= MaxCalendarBytes) {
        return {};
    }
    return "it is " + megabytes(bytes) + "; calendars larger than " + megabytes(MaxCalendarBytes) +
           " are refused (export only the calendar of the holidays)";
}

CalendarTextCheck CheckCalendarText(std::string_view text) {
    CalendarTextCheck check;
    // A NUL byte has no place in calendar text, so one alone marks the file as binary.
    if (text.find('\0') != std::string_view::npos) {
        check.problem = "it is not an iCalendar file: it holds binary data";
        return check;
    }
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }

    std::vector<Open> open;
    bool seenCalendar = false;
    std::vector<ContentLine> lines = unfolded(text);
    for (ContentLine& content : lines) {
        // Blank and whitespace-only lines are passed over before any check, so blank lines may
        // come before BEGIN:VCALENDAR.
        if (content.text.find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        const std::size_t colon = valueColon(content.text);
        // The name ends at the value colon or the first semicolon, whichever comes first. std::min
        // with the size covers a line that holds neither.
        const std::string name = upper(
            content.text.substr(0, std::min({colon, content.text.find(';'), content.text.size()})));
        const bool structure = name == "BEGIN" || name == "END";
        // Only BEGIN and END need their value, upper-cased so that begin:vevent reads as
        // BEGIN:VEVENT.
        const std::string value = structure ? upper(content.text.substr(colon + 1)) : std::string();
        if (!seenCalendar && !(name == "BEGIN" && value == "VCALENDAR")) {
            check.problem = "it is not an iCalendar file: " + lineNumber(content.line) + " reads " +
                            quoted(content.text) + " where BEGIN:VCALENDAR belongs";
            return check;
        }
        seenCalendar = true;
        if (colon == std::string::npos) {
            // Leaving the loop sends the check to the end-of-file tests, which report a file cut
            // off inside an open component.
            if (&content == &lines.back() && !text.ends_with('\n')) {
                break; // a file cut off in the middle of its last line
            }
            check.notes.push_back({content.line, lineNumber(content.line) + ": " +
                                                     quoted(content.text) +
                                                     " is not a calendar line (NAME:value) and "
                                                     "was skipped"});
            continue;
        }
        // Once the calendar's END has emptied the stack, only a further BEGIN:VCALENDAR may
        // follow.
        if (open.empty() && !(name == "BEGIN" && value == "VCALENDAR")) {
            check.problem = lineNumber(content.line) + ": " + quoted(content.text) +
                            " stands outside BEGIN:VCALENDAR ... END:VCALENDAR";
            return check;
        }
        if (name == "BEGIN") {
            // Only a VEVENT directly inside VCALENDAR gets an entry: a stack of size one means
            // VCALENDAR alone is open.
            if (value == "VEVENT" && open.size() == 1) {
                check.events.push_back({content.line, {}});
            }
            open.push_back({value, content.line});
        } else if (name == "END") {
            // The stack is not empty here, since an END with nothing open was refused above. Each
            // END must name the innermost open component, so END:VEVENT inside an open VALARM is a
            // problem.
            if (open.back().name != value) {
                check.problem = lineNumber(content.line) + ": END:" + value +
                                " closes BEGIN:" + open.back().name + " of " +
                                lineNumber(open.back().line);
                return check;
            }
            open.pop_back();
        } else if (open.size() == 2 && open.back().name == "VEVENT" && datesOfEvent(name)) {
            check.events.back().lines.push_back(
                {name, std::move(content.text), colon + 1, content.line});
        }
    }
    if (!seenCalendar) {
        check.problem = "it is not an iCalendar file: it is empty";
    } else if (!open.empty()) {
        check.problem = "the file ends inside BEGIN:" + open.back().name + " of " +
                        lineNumber(open.back().line) + ": it is incomplete (cut off?)";
    }
    return check;
}

} // namespace tintora
