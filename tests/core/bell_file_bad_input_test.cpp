// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged bell files: reading always ends, keeps the tables consistent and needs no more
// memory than the file's size.
#include "bell_file_test_support.h"

#include <random>

namespace tintora {
namespace {

using test::crlfJoined;
using test::exampleLines;
using test::readBellBytes;
using test::readBellLines;
using Lines = std::vector<std::string>;

// Every list has count + 1 elements and the tables have their loaded sizes.
void expectConsistent(const BellTables& t) {
    // The lists are one-based with an unused slot 0, so a count of n needs n + 1 elements; for
    // example, count 5 needs size 6. A negative count fails here before the cast, so it cannot
    // wrap into a huge size.
    auto sized = [](const auto& list, std::int32_t count) {
        return count >= 0 && list.size() == static_cast<std::size_t>(count) + 1;
    };
    ASSERT_TRUE(sized(t.gExList.ExEntry, t.gExList.ExCnt));
    // The bell table has slot 0 plus one spare slot after the last bell. For example, AlarmCount 1
    // means 3 elements.
    ASSERT_EQ(t.Alarms.size(), static_cast<std::size_t>(t.AlarmCount) + 2);
    // Starts at 1 to skip the placeholder in slot 0.
    for (std::size_t j = 1; j < t.gExList.ExEntry.size(); ++j) {
        const ExRec& e = t.gExList.ExEntry[j];
        // Only select exceptions must have their day list sized, and only weekly ones their
        // weekday list; other kinds are not checked.
        EXPECT_TRUE(e.ExType != ExTypes::xSelect || sized(e.ExDays, e.ExDayCnt));
        EXPECT_TRUE(e.ExType != ExTypes::xWeekly || sized(e.ExWeekDays, e.ExWeekdayNum));
    }
    // Goes by AlarmCount rather than the table size, so the spare last slot is never inspected.
    for (std::int32_t n = 1; n <= t.AlarmCount; ++n) {
        const TimeRec& tm = t.Alarms[static_cast<std::size_t>(n)].tm;
        EXPECT_TRUE(sized(tm.AlWeekDays, tm.AlWeekdayNum));
        EXPECT_TRUE(sized(tm.AlDays, tm.AlDayCount));
        EXPECT_TRUE(sized(tm.AlMonthDays, tm.AlMonthDayNum));
        EXPECT_TRUE(sized(tm.AlMWeekDays, tm.AlMWeekDayNum));
        EXPECT_TRUE(sized(tm.AlMWeekDW, tm.AlMWeekDWNum));
    }
}

// Every line that starts with key= is replaced. A key that matches no line leaves the lines as
// they were, without a failure.
Lines withValue(Lines lines, const std::string& key, const std::string& value) {
    for (std::string& line : lines) {
        if (line.starts_with(key + "=")) {
            line = key + "=" + value;
        }
    }
    return lines;
}

TEST(BellFileBadInput, CountsNoFileOfThisSizeCanHoldAreReadAsZero) {
    struct Case {
        const char* key;
        const char* value;
        Lines messages;
    };
    // Each case breaks one count and lists every message expected, in order.
    const Case cases[] = {
        // The exception's lines are then taken for "Alarm Count", a header: no bells.
        {"gExCnt", "2000000000", {"Error: count out of range: gExCnt=2000000000"}},
        {"gExCnt", "-1", {"Error: count out of range: gExCnt=-1"}},
        {"Alarm Count", "-5", {"Error: count out of range: Alarm Count=-5"}},
        {"Alarm Count", "1000000", {"Error: count out of range: Alarm Count=1000000"}},
        {"ExDayCnt",
         "-2147483648",
         {"Error: count out of range: ExDayCnt=-2147483648",
          "Error converting integer value: 12/25/2019"}},
        {"AlWeekdaynum", "2147483647", {"Error: count out of range: AlWeekdaynum=2147483647"}},
        {"AlDayCount", "-3", {"Error: count out of range: AlDayCount=-3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Each case edits a fresh copy of the example, so the cases cannot affect one another.
        const auto read = readBellLines(withValue(exampleLines(), c.key, c.value));
        EXPECT_EQ(read.result, 0);
        EXPECT_EQ(read.messages, c.messages);
        expectConsistent(read.tables);
    }
    // The exception read before the bad bell count is kept, while the bell count drops to zero.
    const auto bells = readBellLines(withValue(exampleLines(), "Alarm Count", "-5"));
    EXPECT_EQ(bells.tables.AlarmCount, 0);
    EXPECT_EQ(bells.tables.gExList.ExCnt, 1);
}

TEST(BellFileBadInput, EveryTruncationEndsWithOneMessageAndKeepsWhatWasRead) {
    const Lines lines = exampleLines();
    // Every prefix keeps at least the header line and drops at least the last line. A file of the
    // header alone must still read with result 0.
    for (std::size_t count = 1; count < lines.size(); ++count) {
        // Traces the first line that was cut off.
        SCOPED_TRACE(lines[count]);
        const auto read = readBellLines(Lines(lines.begin(), lines.begin() + count));
        EXPECT_EQ(read.result, 0);
        ASSERT_FALSE(read.messages.empty());
        // A count on the last line has no room left for its entries.
        EXPECT_TRUE(read.messages.back().starts_with("Error Reading Input File: ") ||
                    read.messages.back().starts_with("Error: count out of range: "))
            << read.messages.back();
        EXPECT_LE(read.messages.size(), 3U);
        expectConsistent(read.tables);
    }
    // Cut anywhere, also inside a line.
    const std::string whole = crlfJoined(lines);
    // Byte-level cuts, including ones that split a line or its CR LF pair.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        const auto read = readBellBytes(whole.substr(0, size));
        // "[Alarm Info]" is 12 bytes long. Any shorter prefix cannot hold the header and is
        // refused with 255; at 12 bytes the header counts even without its line end.
        EXPECT_EQ(read.result, size < 12 ? 255 : 0);
        if (read.result == 255) {
            EXPECT_TRUE(read.tables.Alarms.empty());
            continue;
        }
        EXPECT_LE(read.messages.size(), 7U); // a cut weekday list adds up to five
        expectConsistent(read.tables);
    }
    // Cut inside the bell's sound: the bell stays, with what was read of it.
    const auto cut = readBellBytes(whole.substr(0, whole.find("wavtype=")));
    EXPECT_EQ(cut.messages, Lines{"Error Reading Input File: wavtype"});
    ASSERT_EQ(cut.tables.AlarmCount, 1);
    EXPECT_EQ(cut.tables.Alarms[1].mu.wavfile, "C:\\Bells\\period.wav");
}

TEST(BellFileBadInput, HugeLinesAndHugeSkipMarkers) {
    // 4 << 20 is 4,194,304 characters, far longer than any real line.
    const std::string huge(4 << 20, 'x');
    Lines lines = withValue(exampleLines(), "AlName", huge);
    // A count of 31 against a month-day string with no digits gives one failed entry, and so one
    // message, for each of the 31 entries.
    lines = withValue(lines, "AlMonthdaynum", "31");
    lines = withValue(lines, "AlMonthDays", huge);
    const auto read = readBellLines(lines);
    EXPECT_EQ(read.result, 0);
    EXPECT_EQ(read.tables.Alarms.at(1).alname, huge);
    EXPECT_EQ(read.messages, Lines(31, "Error reading weekday string"));

    Lines skipping = exampleLines();
    // Position 12 is the AlName line, just after "[Alarm 1]". The marker's number fits no integer,
    // and the expected result is one read error at AlName with the bell still counted, not a huge
    // skip.
    skipping.insert(skipping.begin() + 12, "[x-99999999999999999999999]");
    const auto skipped = readBellLines(skipping);
    EXPECT_EQ(skipped.messages, Lines{"Error Reading Input File: AlName"});
    EXPECT_EQ(skipped.tables.AlarmCount, 1);
    expectConsistent(skipped.tables);
}

TEST(BellFileBadInput, BinaryJunkAfterTheHeader) {
    // A fixed seed makes every run produce the same junk.
    std::mt19937 random(20261212);
    for (int round = 0; round < 50; ++round) {
        std::string bytes = "[Alarm Info]\r\n";
        const std::size_t size = random() % 20000;
        for (std::size_t i = 0; i < size; ++i) {
            // Mostly digits, separators and line ends, so counts and markers turn up.
            const char alphabet[] = "0123456789=,-[]\r\n/:AP\x00\xff";
            // One byte in four is an arbitrary byte value.
            bytes += random() % 4 == 0 ? static_cast<char>(random())
                                       : alphabet[random() % (sizeof alphabet - 1)];
        }
        const auto read = readBellBytes(bytes);
        EXPECT_EQ(read.result, 0);
        expectConsistent(read.tables);
        // At most one message per input byte, so damaged input cannot make the messages outgrow
        // the file.
        EXPECT_LE(read.messages.size(), bytes.size());
    }
}

} // namespace
} // namespace tintora
