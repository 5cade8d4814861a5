// SPDX-License-Identifier: GPL-3.0-or-later
// Writing and reading the bell file: the byte layout, the round trip and the reading rules.
#include "bell_file_test_support.h"
#include "core/formats.h"

#include <functional>

namespace tintora {
namespace {

using test::crlfJoined;
using test::exampleLines;
using test::readBellBytes;
using test::readBellLines;

using Lines = std::vector<std::string>;

// Returns the first line with the prefix. If none matches, it records a test failure and returns
// lines.size().
std::size_t indexOf(const Lines& lines, const std::string& start) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with(start)) {
            return i;
        }
    }
    ADD_FAILURE() << "no line " << start;
    return lines.size();
}

// Replaces only the first matching line, and reports a failure when the key is absent.
Lines withValue(Lines lines, const std::string& key, const std::string& value) {
    lines[indexOf(lines, key + "=")] = key + "=" + value;
    return lines;
}

// Puts the extra lines just before the first line that starts with before.
Lines withInserted(Lines lines, const std::string& before, const Lines& extra) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(indexOf(lines, before)), extra.begin(),
                 extra.end());
    return lines;
}

Lines without(Lines lines, const std::string& start) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(indexOf(lines, start)));
    return lines;
}

// Every value line's key replaced: reading goes by position only.
Lines withRenamedKeys(Lines lines) {
    // Starting at 1 keeps the header. Section lines have no '=' and stay unchanged; for example,
    // "Version=1.10" at index 1 becomes "Key1=1.10".
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t eq = lines[i].find('=');
        if (eq != std::string::npos) {
            lines[i] = "Key" + std::to_string(i) + lines[i].substr(eq);
        }
    }
    return lines;
}

ExRec exception(ExTypes type, const std::string& name) {
    ExRec e;
    e.ExType = type;
    e.ExName = name;
    return e;
}

// Every kind of exception and two bells with every field set to something that shows.
BellTables richTables() {
    BellTables t;
    ExRec daily = exception(ExTypes::xDaily, "Lunch");
    daily.ExTStart = encodeTime(12, 0, 0);
    daily.ExTEnd = encodeTime(13, 5, 59);
    ExRec select = exception(ExTypes::xSelect, "Exams");
    select.ExSelType = ExSelTypes::xBetween;
    select.ExDayCnt = 3;
    // Slot 2 holds day zero and slot 3 NeverTime; the layout test expects them written as
    // 12/30/1899 and 12/31/9999.
    select.ExDays = {0, encodeDate(1850, 2, 28), 0, NeverTime};
    select.ExTStart = encodeTime(0, 0, 0);
    select.ExTEnd = encodeTime(23, 59, 59);
    ExRec weekly = exception(ExTypes::xWeekly, "");
    weekly.ExWeekdayNum = 2;
    weekly.ExWeekDays = {0, 1, 7};
    // A type number outside the known kinds; the layout test expects only its type and name to be
    // written.
    ExRec unknown = exception(static_cast<ExTypes>(7), "Future kind");
    t.gExList.ExEntry = {ExRec{}, daily, select, weekly, unknown};
    t.gExList.ExCnt = 4;

    AlRec a;
    a.alname = "Caf\xC3\xA9 = break";
    // The file stores this flag inverted: the layout test expects "enabled=0" for this bell and
    // "enabled=1" for the default bell b.
    a.enabled = true;
    TimeRec& tm = a.tm;
    tm.AlType = AlTypes::Monthly;
    tm.AlTime = encodeTime(13, 5, 0);
    tm.AlStartDate = encodeDate(2024, 2, 29);
    tm.AlEndType = AlarmRepTypes::SDate;
    // A negative repeat count checks that the sign survives the round trip.
    tm.AlXTimes = -3;
    // 9999-12-31 reads back as NeverTime in the round-trip test.
    tm.AlEndDate = encodeDate(9999, 12, 31);
    tm.AlEndTime = encodeTime(23, 59, 59);
    tm.AlWeekdayNum = 2;
    tm.AlWeekDays = {0, 1, 7};
    tm.AlMday = 4;
    tm.AlDayCount = 2;
    tm.AlDays = {0, encodeDate(1899, 12, 29), encodeDate(2030, 1, 1)};
    tm.AlXMin = 7200;
    tm.AlXHours = 1000;
    tm.AlXDays = 365;
    tm.AlXYears = 20;
    tm.AlXWeeks = 52;
    tm.AlMonthType = MonthTypes::MWeekDays;
    tm.AlMonthDayNum = 3;
    tm.AlMonthDays = {0, 1, 15, 31};
    tm.AlMWeekDayNum = 2;
    tm.AlMWeekDays = {0, 2, 6};
    tm.AlMWeekDWNum = 2;
    tm.AlMWeekDW = {0, 1, 5};
    a.mu = {"/srv/bells/ring.mp3", SndTypes::RepeatM, 1000};
    AlRec b;
    b.alname = "Once";
    b.tm.AlType = AlTypes::Annually;
    b.tm.AlEndType = AlarmRepTypes::Individual;
    b.mu.wavfile = "/srv/bells/once.wav";
    // The table has one unused slot before and one after the two bells, matching AlarmCount + 2.
    t.Alarms = {AlRec{}, a, b, AlRec{}};
    t.AlarmCount = 2;
    return t;
}

TEST(BellFileWrite, EmptyTablesGiveExactlyFiveLines) {
    EXPECT_EQ(BellFileText(BellTables{}),
              "[Alarm Info]\r\nVersion=1.10\r\nallowWake=1\r\ngExCnt=0\r\nAlarm Count=0\r\n");
}

TEST(BellFileWrite, ExampleTablesGiveTheExampleBytes) {
    const auto read = readBellLines(exampleLines());
    ASSERT_EQ(read.result, 0);
    EXPECT_TRUE(read.messages.empty());
    // The example's lines are exactly what the writer produces for the tables they read into.
    EXPECT_EQ(BellFileText(read.tables), crlfJoined(exampleLines()));
}

TEST(BellFileWrite, LayoutOfEveryKindOfException) {
    const std::string text = BellFileText(richTables());
    EXPECT_NE(text.find("gExCnt=4\r\n"
                        "[gExcept 1]\r\nExType=0\r\nExName=Lunch\r\nExTStart=12:00:00PM\r\n"
                        "ExTEnd=01:05:59PM\r\n"
                        "[gExcept 2]\r\nExType=1\r\nExName=Exams\r\nExDayCnt=3\r\n"
                        "ExDays(1)=2/28/1850\r\nExDays(2)=12/30/1899\r\nExDays(3)=12/31/9999\r\n"
                        "ExSelType=1\r\nExTStart=12:00:00AM\r\nExTEnd=11:59:59PM\r\n"
                        "[gExcept 3]\r\nExType=2\r\nExName=\r\nExWeekdayNum=2\r\n"
                        "ExWeekDays(1)=1\r\nExWeekDays(2)=7\r\n"
                        "[gExcept 4]\r\nExType=7\r\nExName=Future kind\r\n"
                        "Alarm Count=2\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("enabled=0\r\nAlType=2\r\nAlTime=01:05:00PM\r\n"), std::string::npos);
    // Month days go on one comma-separated line, while alarm days get a numbered line each.
    EXPECT_NE(text.find("AlMonthDays=1,15,31\r\n"), std::string::npos);
    EXPECT_NE(text.find("[Alarm Days]\r\nAlDays(1)=12/29/1899\r\nAlDays(2)=1/1/2030\r\n"
                        "[Music Settings]\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("AlName=Once\r\nenabled=1\r\n"), std::string::npos);
    // The spare last slot writes nothing, so the file ends with the last bell's sound section.
    EXPECT_TRUE(text.ends_with("wavfile=/srv/bells/once.wav\r\nwavtype=0\r\nreptimes=0\r\n"));
}

TEST(BellFileWrite, DateAndTimeParts) {
    BellTables t;
    t.AlarmCount = 1;
    t.Alarms.resize(3);
    t.Alarms[1].tm.AlTime = encodeDate(2020, 5, 5) + encodeTime(0, 0, 1); // the date is dropped
    t.Alarms[1].tm.AlStartDate = encodeDate(2019, 9, 2) + encodeTime(23, 0, 0); // time dropped
    const std::string text = BellFileText(t);
    // Hour 0 is written as 12 with AM, and single-digit months and days get no leading zero.
    EXPECT_NE(text.find("AlTime=12:00:01AM\r\nAlStartDate=9/2/2019\r\n"), std::string::npos);
}

TEST(BellFileWrite, ALineBreakInsideATextCannotSplitItsLine) {
    BellTables t;
    t.AlarmCount = 1;
    t.Alarms.resize(3);
    t.Alarms[1].alname = "Two\r\nlines\n";
    // Each CR and each LF becomes one space, so "Two\r\nlines\n" is written as "Two  lines " and
    // the value stays on one line.
    EXPECT_NE(BellFileText(t).find("AlName=Two  lines \r\nenabled=1\r\n"), std::string::npos);
}

TEST(BellFileRoundTrip, EveryFieldReadsBackAsWritten) {
    const BellTables original = richTables();
    const auto read = readBellBytes(BellFileText(original));
    ASSERT_EQ(read.result, 0);
    EXPECT_TRUE(read.messages.empty()) << read.messages.front();
    // Every field is written, so equal texts mean equal fields.
    EXPECT_EQ(BellFileText(read.tables), BellFileText(original));
    const BellTables& t = read.tables;
    // "Version=1.10" reads as the number 1.1.
    EXPECT_EQ(t.FileVersion, 1.1);
    ASSERT_EQ(t.AlarmCount, 2);
    // Two bells plus the two unused slots.
    EXPECT_EQ(t.Alarms.size(), 4U);
    EXPECT_EQ(t.gExList.ExEntry.size(), 5U);
    const TimeRec& tm = t.Alarms[1].tm;
    EXPECT_TRUE(t.Alarms[1].enabled);
    EXPECT_FALSE(t.Alarms[2].enabled);
    EXPECT_EQ(tm.AlTime, encodeTime(13, 5, 0));
    // The date 12/31/9999 reads as NeverTime.
    EXPECT_EQ(tm.AlEndDate, NeverTime);
    EXPECT_EQ(tm.AlDays,
              (OneBasedList<TDateTime>{0, encodeDate(1899, 12, 29), encodeDate(2030, 1, 1)}));
    EXPECT_EQ(tm.AlMonthDays, (OneBasedList<std::int32_t>{0, 1, 15, 31}));
    EXPECT_EQ(tm.AlWeekDays, (OneBasedList<std::int32_t>{0, 1, 7}));
    EXPECT_EQ(tm.AlMWeekDW, (OneBasedList<std::int32_t>{0, 1, 5}));
    EXPECT_EQ(t.gExList.ExEntry[2].ExDays[1], encodeDate(1850, 2, 28));
    EXPECT_EQ(static_cast<int>(t.gExList.ExEntry[4].ExType), 7);
}

TEST(BellFileRead, ExampleFields) {
    const auto read = readBellLines(exampleLines());
    const BellTables& t = read.tables;
    ASSERT_EQ(t.gExList.ExCnt, 1);
    const ExRec& e = t.gExList.ExEntry[1];
    EXPECT_EQ(e.ExType, ExTypes::xSelect);
    EXPECT_EQ(e.ExName, "Christmas Day");
    EXPECT_EQ(e.ExDays, (OneBasedList<TDateTime>{0, encodeDate(2019, 12, 25)}));
    ASSERT_EQ(t.AlarmCount, 1);
    const AlRec& a = t.Alarms[1];
    EXPECT_EQ(a.alname, "First Period");
    // The example's "enabled=0" reads as true.
    EXPECT_TRUE(a.enabled);
    EXPECT_EQ(a.tm.AlType, AlTypes::Weekly);
    EXPECT_EQ(a.tm.AlTime, encodeTime(8, 30, 0));
    EXPECT_EQ(a.tm.AlStartDate, encodeDate(2019, 9, 2));
    EXPECT_EQ(a.tm.AlWeekDays, (OneBasedList<std::int32_t>{0, 2, 3, 4, 5, 6}));
    // An empty month-day list leaves only the placeholder.
    EXPECT_EQ(a.tm.AlMonthDays, (OneBasedList<std::int32_t>{0}));
    EXPECT_EQ(a.mu.wavfile, "C:\\Bells\\period.wav");
}

TEST(BellFileRead, OpenFailures) {
    test::TempFolder folder;
    BellTables t;
    test::RecordingMessages messages;
    // A missing file gives 254 and no message.
    EXPECT_EQ(ReadBellFile(folder.file("missing.ini"), t, messages), 254);
    EXPECT_TRUE(messages.warnings.empty());
    // Not a file at all: refused with a message (pipes and the rest: regular_file_test).
    EXPECT_EQ(ReadBellFile(folder.path(), t, messages), 254);
    EXPECT_EQ(messages.warnings,
              std::vector<std::string>{"Bell file " + folder.path() +
                                       " is a folder, not a file: it was not read."});

    // The header must match exactly, with the same case and no leading space. The empty file, the
    // misspelled header and the stray byte all give 255.
    for (const std::string bytes : {"", "[Alarm info]\r\n", " [Alarm Info]\r\n", "\x7F"}) {
        const auto read = readBellBytes(bytes);
        EXPECT_EQ(read.result, 255);
        EXPECT_EQ(read.messages, Lines{"Error: Invalid alarm file"});
        EXPECT_TRUE(read.tables.Alarms.empty());
        EXPECT_EQ(read.tables.FileVersion, 0);
    }
}

// One change to the example file and what reading it gives.
struct ReadCase {
    const char* name;
    Lines lines;
    Lines messages;
    // Runs on the tables after the messages have been compared.
    std::function<void(const BellTables&)> check;
};

const AlRec& bell1(const BellTables& t) {
    // at() turns a missing bell slot into a test failure rather than an out-of-range read.
    return t.Alarms.at(1);
}

TEST(BellFileRead, ReadingRules) {
    const Lines ex = exampleLines();
    const ReadCase cases[] = {
        {"a Boolean other than 0 is false",
         withValue(ex, "enabled", "yes"),
         {},
         [](const BellTables& t) { EXPECT_FALSE(bell1(t).enabled); }},
        {"an empty Boolean is false",
         withValue(ex, "enabled", ""),
         {},
         [](const BellTables& t) { EXPECT_FALSE(bell1(t).enabled); }},
        {"keys play no part",
         withRenamedKeys(ex),
         {},
         [](const BellTables& t) { EXPECT_EQ(BellFileText(t), crlfJoined(exampleLines())); }},
        {"a line without = is its own value",
         withInserted(without(ex, "AlName"), "enabled", {"Bare name"}),
         {},
         [](const BellTables& t) { EXPECT_EQ(bell1(t).alname, "Bare name"); }},
        {"only the first = splits",
         withValue(ex, "AlName", "a=b"),
         {},
         [](const BellTables& t) { EXPECT_EQ(bell1(t).alname, "a=b"); }},
        {"skip marker",
         withInserted(ex, "AlName", {"[note-2]", "x=1", "y=2"}),
         {},
         [](const BellTables& t) { EXPECT_EQ(bell1(t).alname, "First Period"); }},
        {"skip markers in a row",
         withInserted(ex, "AlTime", {"[a-1]", "x", "[b-1]", "y"}),
         {},
         [](const BellTables& t) { EXPECT_EQ(bell1(t).tm.AlTime, encodeTime(8, 30, 0)); }},
        {"a bracket line that is no skip marker ends the read",
         withInserted(without(ex, "AlName"), "enabled", {"[note-x]"}),
         {},
         [](const BellTables& t) {
             EXPECT_EQ(bell1(t).alname, "");
             EXPECT_TRUE(bell1(t).enabled);
         }},
        {"extra lines before headers are ignored",
         withInserted(withInserted(withInserted(withInserted(ex, "[Alarm Days]", {"junk"}),
                                                "[Music Settings]", {"more=junk"}),
                                   "[Alarm 1]", {"[Other]", "x=y"}),
                      "[gExcept 1]", {"z"}),
         {},
         [](const BellTables& t) { EXPECT_EQ(BellFileText(t), crlfJoined(exampleLines())); }},
        {"an extra value line shifts later values",
         withInserted(ex, "wavfile", {"wavfile=/srv/extra.wav"}),
         {"Error converting integer value: C:\\Bells\\period.wav"},
         [](const BellTables& t) {
             // The inserted line takes the wavfile slot. The old path lands on wavtype, fails as
             // an integer and leaves the default Once.
             EXPECT_EQ(bell1(t).mu.wavfile, "/srv/extra.wav");
             EXPECT_EQ(bell1(t).mu.wavtype, SndTypes::Once);
         }},
        {"weekday lists",
         withValue(withValue(ex, "AlWeekdaynum", "2"), "AlWeekdays", "1,7"),
         {},
         [](const BellTables& t) {
             EXPECT_EQ(bell1(t).tm.AlWeekDays, (OneBasedList<std::int32_t>{0, 1, 7}));
         }},
        {"month days may have several digits",
         withValue(withValue(ex, "AlMonthdaynum", "3"), "AlMonthDays", "1,15,31"),
         {},
         [](const BellTables& t) {
             EXPECT_EQ(bell1(t).tm.AlMonthDays, (OneBasedList<std::int32_t>{0, 1, 15, 31}));
         }},
        {"an empty weekday list",
         withValue(withValue(ex, "AlWeekdaynum", "0"), "AlWeekdays", ""),
         {},
         [](const BellTables& t) {
             EXPECT_EQ(bell1(t).tm.AlWeekDays, (OneBasedList<std::int32_t>{0}));
         }},
        {"weekday entries sit at odd positions, the count decides",
         withValue(withValue(ex, "AlWeekdaynum", "4"), "AlWeekdays", "12,x"),
         {"Error reading weekday string", "Error reading weekday string",
          "Error reading weekday string"},
         [](const BellTables& t) {
             // Weekdays are single digits at 1-based character positions 1, 3, 5 and 7. "12,x"
             // gives '1' at position 1 and ',' at position 3, and positions 5 and 7 are past the
             // end, so three of the four entries fail.
             EXPECT_EQ(bell1(t).tm.AlWeekDays, (OneBasedList<std::int32_t>{0, 1, 0, 0, 0}));
         }},
        {"bad month day and week number entries",
         withValue(withValue(withValue(withValue(ex, "AlMonthdaynum", "3"), "AlMonthDays", "5,,x"),
                             "AlMWeekDWNum", "2"),
                   "AlMWeekDW", "5"),
         {"Error reading weekday string", "Error reading weekday string",
          "Error reading week number string"},
         [](const BellTables& t) {
             // Month days split at commas. "5,,x" gives 5, an empty entry and "x", and the two bad
             // entries fail; the week-number list of count 2 holds only "5", so its second entry
             // fails.
             EXPECT_EQ(bell1(t).tm.AlMonthDays, (OneBasedList<std::int32_t>{0, 5, 0, 0}));
             EXPECT_EQ(bell1(t).tm.AlMWeekDW, (OneBasedList<std::int32_t>{0, 5, 0}));
         }},
        {"a date that does not convert leaves the field",
         withValue(withValue(ex, "AlStartDate", "13/45/2019"), "AlEndDate", "1/2/3/4"),
         {"Error converting date value: 13/45/2019", "Error converting date value: 1/2/3/4"},
         [](const BellTables& t) { EXPECT_EQ(bell1(t).tm.AlStartDate, 0); }},
        {"an integer or a time that does not convert leaves the field",
         withValue(withValue(withValue(ex, "AlXWeeks", "1x"), "AlTime", "25:00:00AM"), "AlType",
                   "300"),
         {"Error converting integer value: 300", "Error converting time value: 25:00:00AM",
          "Error converting integer value: 1x"},
         [](const BellTables& t) {
             // The whole value must convert: "1x" is refused, and so is 300 for the bell kind. The
             // messages come in file order: AlType, then AlTime, then AlXWeeks.
             EXPECT_EQ(bell1(t).tm.AlType, AlTypes::Daily);
             EXPECT_EQ(bell1(t).tm.AlTime, 0);
             EXPECT_EQ(bell1(t).tm.AlXWeeks, 0);
         }},
        {"version 1.0 has no exception names",
         withValue(without(ex, "ExName"), "Version", "1.0"),
         {},
         [](const BellTables& t) {
             // Under version 1.0 no name line is expected after ExType, so the later fields still
             // line up.
             EXPECT_EQ(t.FileVersion, 1.0);
             EXPECT_EQ(t.gExList.ExEntry[1].ExName, "");
             EXPECT_EQ(t.gExList.ExEntry[1].ExDays[1], encodeDate(2019, 12, 25));
             EXPECT_EQ(bell1(t).alname, "First Period");
         }},
        {"a version that is no number",
         withValue(without(ex, "ExName"), "Version", "one"),
         {"Error retrieving version number."},
         [](const BellTables& t) {
             // When the version is not a number, the file is read as if it had no exception names,
             // so the bell fields still line up after the ExName line is removed.
             EXPECT_EQ(t.FileVersion, 0);
             EXPECT_EQ(bell1(t).alname, "First Period");
         }},
        {"a missing bell header",
         withValue(ex, "Alarm Count", "2"),
         {"Error reading alarm file.  Tag, [Alarm 2] not found.", "Error reading Alarm Header",
          "Error Reading Input File: AlName"},
         [](const BellTables& t) {
             // Only the bells actually read are counted: AlarmCount drops to 1, and the table
             // shrinks to 1 + 2 slots.
             EXPECT_EQ(t.AlarmCount, 1);
             EXPECT_EQ(t.Alarms.size(), 3U);
         }},
        {"missing sections of a bell",
         without(without(ex, "[Alarm Days]"), "[Music Settings]"),
         {"Error reading alarm file.  Tag, [Alarm Days] not found.",
          "Error reading alarm file.  Tag, [Music Settings] not found.",
          "Error Reading Input File: wavfile"},
         [](const BellTables& t) {
             ASSERT_EQ(t.AlarmCount, 1); // what was read of the bell is kept
             // Five weekdays plus the placeholder.
             EXPECT_EQ(bell1(t).tm.AlWeekDays.size(), 6U);
             EXPECT_EQ(bell1(t).mu.wavfile, "");
         }},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = readBellLines(c.lines);
        EXPECT_EQ(read.result, 0);
        EXPECT_EQ(read.messages, c.messages);
        c.check(read.tables);
    }
}

TEST(BellFileRead, VersionWithTheLocaleDecimalSeparator) {
    const FormatSettings saved = processFormats();
    UserLocaleFormats user;
    user.decimalSeparator = ',';
    // Only the process-wide decimal separator is changed; the saved settings are put back after
    // the loop.
    installProcessFormats(programFormatSettings(user));
    for (const char* version : {"1.10", "1,10"}) {
        const auto read = readBellLines(withValue(exampleLines(), "Version", version));
        // Both the dot and the locale's comma are accepted.
        EXPECT_EQ(read.tables.FileVersion, 1.1) << version;
        EXPECT_EQ(read.tables.gExList.ExEntry.at(1).ExName, "Christmas Day");
    }
    // EXPECT does not return early, so the saved formats are always restored here.
    installProcessFormats(saved);
}

TEST(BellFileRead, LineEndsAndEncodings) {
    std::string lf;
    // The name bytes are not UTF-8, and the lines end with bare LF.
    for (const std::string& line : withValue(exampleLines(), "AlName", "Caf\xE9 \x80")) {
        lf += line + "\n";
    }
    const auto cp1252 = readBellBytes(lf);
    EXPECT_TRUE(cp1252.messages.empty());
    // The test expects the name converted to this byte sequence, with no message.
    EXPECT_EQ(cp1252.tables.Alarms.at(1).alname, "Caf\xC3\xA9 \xE2\x82\xAC");

    // Three bytes before the header do not make the file invalid, and a UTF-8 name passes through
    // unchanged.
    const auto utf8 = readBellBytes("\xEF\xBB\xBF" +
                                    crlfJoined(withValue(exampleLines(), "AlName", "Caf\xC3\xA9")));
    EXPECT_EQ(utf8.result, 0);
    EXPECT_EQ(utf8.tables.Alarms.at(1).alname, "Caf\xC3\xA9");

    std::string cr;
    for (const std::string& line : exampleLines()) {
        cr += line + "\r";
    }
    // Lines ending in a bare CR read the same as CR LF lines.
    EXPECT_EQ(BellFileText(readBellBytes(cr).tables), crlfJoined(exampleLines()));
}

} // namespace
} // namespace tintora
