// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the bell file positionally into the tables, with the reader's messages
#include "bell_file.h"
#include "bell_file_keys.h"
#include "formats.h"
#include "regular_file.h"
#include "text_encoding.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tintora {
namespace {

// The file's lines in order. A line ends at CR LF, LF or a lone CR.
class LineSource {
public:
    explicit LineSource(std::string text)
        : text_(std::move(text)) {}

    // Returns the next line without its terminator, or nullopt once all text is used. CR LF counts
    // as one break, so "a\r\nb\n" gives "a", then "b", then nullopt: a final terminator yields no
    // empty last line.
    std::optional<std::string_view> next() {
        if (pos_ >= text_.size()) {
            return std::nullopt;
        }
        const std::string_view all(text_);
        std::size_t end = pos_;
        while (end < all.size() && all[end] != '\r' && all[end] != '\n') {
            ++end;
        }
        if (end == all.size()) {
            const std::string_view line = all.substr(pos_);
            pos_ = all.size();
            return line;
        }
        const std::string_view line = all.substr(pos_, end - pos_);
        // Steps past two characters only for a CR directly followed by LF; a lone CR or LF is one.
        pos_ =
            end + (text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n' ? 2 : 1);
        return line;
    }

    // Stops early at the end of the text, so a skip longer than the file just reaches its end.
    void skip(std::uint64_t lines) {
        for (; lines > 0 && next(); --lines) {
        }
    }

    // Bytes not yet read, used by readCount as an upper bound on any count.
    std::size_t bytesLeft() const { return text_.size() - pos_; }

private:
    std::string text_;
    std::size_t pos_ = 0;
};

// std::from_chars takes no leading '+', so one is stripped first; "+-5" is refused since
// from_chars would then read -5. The whole text must be the number: "", "7x" and " 7" give
// nullopt, as does a value outside int32.
std::optional<std::int32_t> toInt(std::string_view text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) {
            return std::nullopt;
        }
    }
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Independent of the locale; the whole text must parse, and infinities and NaN are refused.
std::optional<double> toDouble(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The version number: with "." as the decimal separator first, then with the locale's.
std::optional<double> toVersion(const std::string& text) {
    if (auto value = toDouble(text)) {
        return value;
    }
    // When the locale also uses '.', or the text already has a '.', the first attempt was the only
    // one. Otherwise the locale's separator becomes '.': with ',' as separator, "1,10" becomes
    // "1.10", read as 1.1.
    const char separator = processFormats().decimalSeparator;
    if (separator == '.' || text.find('.') != std::string::npos) {
        return std::nullopt;
    }
    std::string dotted = text;
    for (char& c : dotted) {
        if (c == separator) {
            c = '.';
        }
    }
    return toDouble(dotted);
}

// N when the line is a skip marker: the text between its first "-" and its first "]" is a
// whole number N >= 1. Numbers past any file's length are capped.
std::optional<std::uint64_t> skipMarkerCount(std::string_view line) {
    // For example "[Skip-3]" gives 3; "[Alarm 1]" has no '-', "[x-]" has nothing between, and
    // "[x-0]" gives 0, so none of those is a marker.
    const std::size_t dash = line.find('-');
    const std::size_t bracket = line.find(']');
    if (dash == std::string_view::npos || bracket == std::string_view::npos ||
        bracket <= dash + 1) {
        return std::nullopt;
    }
    std::uint64_t n = 0;
    for (char c : line.substr(dash + 1, bracket - dash - 1)) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        // The cap keeps n * 10 + digit within 64 bits however many digits follow.
        n = std::min<std::uint64_t>(n * 10 + static_cast<std::uint64_t>(c - '0'), 1ULL << 62);
    }
    if (n == 0) {
        return std::nullopt;
    }
    return n;
}

// The key a value line is expected to have; only messages show it.
struct Key {
    // Not explicit, so a BellFileKey constant can be passed wherever a Key is expected.
    Key(const char* keyName)
        : name(keyName) {}
    Key(const char* listName, std::int32_t k)
        : name(listName)
        , index(k) {}
    // Key("AlDays", 3) shows as "AlDays(3)"; an index of 0 shows the bare name.
    std::string text() const {
        return index == 0 ? std::string(name)
                          : std::string(name) + "(" + std::to_string(index) + ")";
    }
    const char* name;
    std::int32_t index = 0;
};

constexpr const char* weekdayError = "Error reading weekday string";
constexpr const char* weekNumberError = "Error reading week number string";

// Reads the file positionally into the tables. Once a read meets the end of the file, reading
// stops: the first failed read is reported and every later read is skipped silently.
class BellFileReader {
public:
    BellFileReader(std::string text, BellTables& tables, Messages& messages)
        : lines_(std::move(text))
        , t_(tables)
        , messages_(messages) {}

    // Returns 0 even when values were skipped with warnings; callers that must know count the
    // warnings, as ReadBellFileKeepingDamaged does. Only a wrong or missing first line gives 255.
    int read() {
        const auto first = lines_.next();
        // The first line must equal the info header exactly; an empty text fails here.
        if (!first || *first != BellFileKey::InfoHeader) {
            messages_.warning("Error: Invalid alarm file");
            return 255;
        }
        readVersion();
        value(BellFileKey::allowWake); // the option is not used; its value is discarded
        readExceptions();
        readBells();
        return 0;
    }

private:
    // The value of the next value line; nullopt when none could be read.
    std::optional<std::string> value(Key key) {
        // After the end has been met once, every later read returns nullopt at once with no
        // further warning.
        while (!ended_) {
            const auto line = lines_.next();
            if (!line) {
                messages_.warning("Error Reading Input File: " + key.text());
                ended_ = true;
                break;
            }
            if (line->starts_with('[')) {
                // A skip marker discards itself and the next N lines, then the search for a value
                // goes on.
                if (const auto n = skipMarkerCount(*line)) {
                    lines_.skip(*n);
                    continue;
                }
                break; // a section header ends the read: the value is not set
            }
            const std::size_t eq = line->find('=');
            // A line without '=' is taken whole as its value; the key before '=' is not checked,
            // so values are matched by position.
            return std::string(eq == std::string_view::npos ? *line : line->substr(eq + 1));
        }
        return std::nullopt;
    }

    // Discards lines until one equals the header exactly. At the end of the text it warns but
    // leaves ended_ unset, so the next value read reports the end once more under its own key.
    bool findHeader(const std::string& header) {
        if (ended_) {
            return false;
        }
        while (const auto line = lines_.next()) {
            if (*line == header) {
                return true;
            }
        }
        messages_.warning("Error reading alarm file.  Tag, " + header + " not found.");
        return false;
    }

    void readString(Key key, std::string& field) {
        if (auto v = value(key)) {
            field = std::move(*v);
        }
    }

    void readBool(Key key, bool& field) {
        if (const auto v = value(key)) {
            // Only exactly "0" is true, the writer's encoding; "1" or any other text is false.
            field = *v == "0";
        }
    }

    // nullopt either when no value was there (already reported by value) or when it is not a whole
    // number, which warns with the text.
    std::optional<std::int32_t> readIntValue(Key key) {
        const auto v = value(key);
        if (!v) {
            return std::nullopt;
        }
        const auto n = toInt(*v);
        if (!n) {
            messages_.warning("Error converting integer value: " + *v);
        }
        return n;
    }

    void readInt(Key key, std::int32_t& field) {
        if (const auto n = readIntValue(key)) {
            field = *n;
        }
    }

    // Enumerations are one byte; a number that does not fit is not converted.
    template <typename E>
    void readEnum(Key key, E& field) {
        const auto v = value(key);
        if (!v) {
            return;
        }
        const auto n = toInt(*v);
        // A number outside 0..255 would not fit the enumeration, so the field keeps its old value.
        if (!n || *n < 0 || *n > 255) {
            messages_.warning("Error converting integer value: " + *v);
            return;
        }
        field = static_cast<E>(*n);
    }

    // A count, and its list sized to count + 1 elements. A count that no file of this size
    // can hold (below 0, or more entries than bytes left) is read as 0.
    template <typename T>
    void readCount(Key key, std::int32_t& count, OneBasedList<T>* list = nullptr) {
        const auto v = value(key);
        if (v) {
            if (const auto n = toInt(*v)) {
                count = *n;
                // Each entry needs at least one byte, so a count above the bytes left cannot be
                // right: with 100 bytes left, "500" is reported and read as 0.
                if (*n < 0 || static_cast<std::uint64_t>(*n) > lines_.bytesLeft()) {
                    messages_.warning("Error: count out of range: " + key.text() + "=" + *v);
                    count = 0;
                }
            } else {
                messages_.warning("Error converting integer value: " + *v);
            }
        }
        // The list is reset to count + 1 default entries, slot 0 unused; a count that was missing
        // or not a number keeps the value count had before.
        if (list != nullptr) {
            list->assign(static_cast<std::size_t>(count) + 1, T{});
        }
    }

    void readTime(Key key, TDateTime& field) {
        if (const auto v = value(key)) {
            if (const auto time = strToTime(*v)) {
                field = *time;
            } else {
                messages_.warning("Error converting time value: " + *v);
            }
        }
    }

    void readDate(Key key, TDateTime& field) {
        if (const auto v = value(key)) {
            if (const auto date = strToDate(*v)) {
                field = *date;
            } else {
                messages_.warning("Error converting date value: " + *v);
            }
        }
    }

    // Entry k is the one character at position 2k - 1 (one-digit entries between commas).
    void readDigitList(Key key, OneBasedList<std::int32_t>& list, const char* error) {
        const auto v = value(key);
        if (!v) {
            return;
        }
        for (std::size_t k = 1; k < list.size(); ++k) {
            // The 0-based index of character 2k - 1: "1,3,5" gives entries 1, 3 and 5 from
            // characters 0, 2 and 4. A position past the text, or a non-digit there, warns and
            // leaves the entry as it was.
            const std::size_t pos = 2 * k - 2;
            if (pos < v->size() && std::isdigit(static_cast<unsigned char>((*v)[pos]))) {
                list[k] = (*v)[pos] - '0';
            } else {
                messages_.warning(error);
            }
        }
    }

    // Entry k is the k-th comma-separated field; entries may have several digits.
    void readFieldList(Key key, OneBasedList<std::int32_t>& list) {
        const auto v = value(key);
        if (!v) {
            return;
        }
        std::string_view rest(*v);
        bool more = true;
        // Once the commas run out, later entries are not read: with count 3, "10,20" gives 10 and
        // 20 and a warning for entry 3.
        for (std::size_t k = 1; k < list.size(); ++k) {
            std::optional<std::int32_t> n;
            if (more) {
                const std::size_t comma = rest.find(',');
                n = toInt(rest.substr(0, comma));
                more = comma != std::string_view::npos;
                rest.remove_prefix(more ? comma + 1 : rest.size());
            }
            if (n) {
                list[k] = *n;
            } else {
                messages_.warning(weekdayError);
            }
        }
    }

    void readVersion() {
        const auto v = value(BellFileKey::Version);
        const auto version = v ? toVersion(*v) : std::nullopt;
        if (version) {
            t_.FileVersion = *version;
        } else if (!ended_) {
            messages_.warning("Error retrieving version number.");
        }
    }

    void readExceptions() {
        ExList& list = t_.gExList;
        std::int32_t count = 0;
        // The element type is named because no list is passed, so T cannot be deduced from the
        // default argument.
        readCount<ExRec>(BellFileKey::gExCnt, count);
        list.ExEntry.assign(1, ExRec{});
        for (std::int32_t j = 1; j <= count && !ended_; ++j) {
            ExRec e;
            const bool found = findHeader(BellFileKey::ExceptionHeader + std::to_string(j) + "]");
            // The exception is read even when its header was not found, so the first of its reads
            // reports the end of the file under its key.
            readException(e);
            if (!found) {
                break; // the file ended while looking for it
            }
            list.ExEntry.push_back(std::move(e));
        }
        // The count comes from the entries actually read: a file that says 3 but ends after 2
        // gives ExCnt 2.
        list.ExCnt = static_cast<std::int32_t>(list.ExEntry.size() - 1);
    }

    void readException(ExRec& e) {
        readEnum(BellFileKey::ExType, e.ExType);
        // ExName lines exist only from version 1.1 on; "1.10" reads as 1.1 and so has them.
        if (t_.FileVersion >= 1.1) {
            readString(BellFileKey::ExName, e.ExName);
        }
        switch (e.ExType) {
        case ExTypes::xDaily:
            readTime(BellFileKey::ExTStart, e.ExTStart);
            readTime(BellFileKey::ExTEnd, e.ExTEnd);
            break;
        case ExTypes::xSelect:
            readCount(BellFileKey::ExDayCnt, e.ExDayCnt, &e.ExDays);
            for (std::int32_t k = 1; k <= e.ExDayCnt && !ended_; ++k) {
                readDate(Key(BellFileKey::ExDays, k), e.ExDays[static_cast<std::size_t>(k)]);
            }
            readEnum(BellFileKey::ExSelType, e.ExSelType);
            if (e.ExSelType == ExSelTypes::xBetween) {
                readTime(BellFileKey::ExTStart, e.ExTStart);
                readTime(BellFileKey::ExTEnd, e.ExTEnd);
            }
            break;
        case ExTypes::xWeekly:
            readCount(BellFileKey::ExWeekdayNum, e.ExWeekdayNum, &e.ExWeekDays);
            for (std::int32_t k = 1; k <= e.ExWeekdayNum && !ended_; ++k) {
                readInt(Key(BellFileKey::ExWeekDays, k), e.ExWeekDays[static_cast<std::size_t>(k)]);
            }
            break;
        default: // an unknown kind has no further lines
            break;
        }
    }

    void readBells() {
        std::int32_t count = 0;
        readCount<AlRec>(BellFileKey::AlarmCount, count);
        t_.Alarms.assign(1, AlRec{});
        for (std::int32_t n = 1; n <= count && !ended_; ++n) {
            AlRec a;
            const bool found = findHeader(BellFileKey::BellHeader + std::to_string(n) + "]");
            if (!found) {
                // Added to findHeader's own warning, so a missing bell header gives two.
                messages_.warning("Error reading Alarm Header");
            }
            readBell(a);
            if (!found) {
                break; // the file ended while looking for it
            }
            t_.Alarms.push_back(std::move(a));
        }
        // Counted as for exceptions; afterwards one extra empty record follows the last bell, so
        // Alarms holds AlarmCount + 2 elements including slot 0.
        t_.AlarmCount = static_cast<std::int32_t>(t_.Alarms.size() - 1);
        t_.Alarms.emplace_back();
    }

    void readBell(AlRec& a) {
        TimeRec& tm = a.tm;
        // Values are read in the order BellFileWriter::bell writes them; a change to one must be
        // made to the other.
        readString(BellFileKey::AlName, a.alname);
        readBool(BellFileKey::enabled, a.enabled);
        readEnum(BellFileKey::AlType, tm.AlType);
        readTime(BellFileKey::AlTime, tm.AlTime);
        readDate(BellFileKey::AlStartDate, tm.AlStartDate);
        readEnum(BellFileKey::AlEndType, tm.AlEndType);
        readInt(BellFileKey::AlXTimes, tm.AlXTimes);
        readDate(BellFileKey::AlEndDate, tm.AlEndDate);
        readTime(BellFileKey::AlEndTime, tm.AlEndTime);
        readCount(BellFileKey::AlWeekdaynum, tm.AlWeekdayNum, &tm.AlWeekDays);
        readDigitList(BellFileKey::AlWeekdays, tm.AlWeekDays, weekdayError);
        readInt(BellFileKey::AlMDay, tm.AlMday);
        readCount(BellFileKey::AlDayCount, tm.AlDayCount, &tm.AlDays);
        readInt(BellFileKey::AlXMin, tm.AlXMin);
        readInt(BellFileKey::AlXHours, tm.AlXHours);
        readInt(BellFileKey::AlXDays, tm.AlXDays);
        readInt(BellFileKey::AlXYears, tm.AlXYears);
        readInt(BellFileKey::AlXWeeks, tm.AlXWeeks);
        readEnum(BellFileKey::AlMType, tm.AlMonthType);
        readCount(BellFileKey::AlMonthdaynum, tm.AlMonthDayNum, &tm.AlMonthDays);
        // AlMonthDaysAsRead only names the key in messages; the list is read by position.
        readFieldList(BellFileKey::AlMonthDaysAsRead, tm.AlMonthDays);
        readCount(BellFileKey::AlMWeekdaynum, tm.AlMWeekDayNum, &tm.AlMWeekDays);
        readDigitList(BellFileKey::AlMWeekdays, tm.AlMWeekDays, weekdayError);
        readCount(BellFileKey::AlMWeekDWNum, tm.AlMWeekDWNum, &tm.AlMWeekDW);
        readDigitList(BellFileKey::AlMWeekDW, tm.AlMWeekDW, weekNumberError);
        // The day dates follow their own header; AlDayCount, read above, says how many.
        findHeader(BellFileKey::BellDaysHeader);
        for (std::int32_t k = 1; k <= tm.AlDayCount && !ended_; ++k) {
            readDate(Key(BellFileKey::AlDays, k), tm.AlDays[static_cast<std::size_t>(k)]);
        }
        findHeader(BellFileKey::SoundHeader);
        readString(BellFileKey::wavfile, a.mu.wavfile);
        readEnum(BellFileKey::wavtype, a.mu.wavtype);
        readInt(BellFileKey::reptimes, a.mu.reptimes);
    }

    LineSource lines_;
    BellTables& t_;
    Messages& messages_;
    bool ended_ = false;
};

} // namespace

int ReadBellFile(const std::string& path, BellTables& tables, Messages& messages) {
    RegularFileRead file = ReadRegularFile(path, BellFileLimit, "Bell file");
    // A file that is there but may not be read says why; a missing one is the caller's to tell.
    const bool missing = file.status == RegularFileRead::Status::CannotOpen && file.error == ENOENT;
    // Every failure other than a missing file is warned here with the reader's stated problem; all
    // of them return 254.
    if (file.status != RegularFileRead::Status::Read && !missing) {
        messages.warning(file.problem);
    }
    if (file.status != RegularFileRead::Status::Read) {
        return 254;
    }
    return ReadBellBytes(std::move(file.bytes), tables, messages);
}

int ReadBellBytes(std::string bytes, BellTables& tables, Messages& messages) {
    // The bytes are decoded into text first, then parsed from the start.
    return BellFileReader(decodeFileText(std::move(bytes)), tables, messages).read();
}

} // namespace tintora
