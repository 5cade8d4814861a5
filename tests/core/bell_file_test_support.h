// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the bell file tests: byte files, the example file's lines, reading outcomes
#pragma once

#include "core/bell_file.h"
#include "support/recording_messages.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace tintora::test {

// Binary mode writes the bytes without newline translation. The temporary stream is flushed and
// closed at the end of the statement.
inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Returns the whole file; a file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every line, including the last, ends with CR LF, as in the writer's output.
inline std::string crlfJoined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// The example file: one whole-day holiday and one weekday bell at 8:30.
inline std::vector<std::string> exampleLines() {
    // The tests compare the writer's output with these lines byte for byte, so each field appears
    // in the order and format the writer uses.
    return {"[Alarm Info]",
            "Version=1.10",
            "allowWake=1",
            "gExCnt=1",
            "[gExcept 1]",
            "ExType=1",
            "ExName=Christmas Day",
            "ExDayCnt=1",
            "ExDays(1)=12/25/2019",
            "ExSelType=0",
            "Alarm Count=1",
            "[Alarm 1]",
            "AlName=First Period",
            "enabled=0",
            "AlType=1",
            "AlTime=08:30:00AM",
            "AlStartDate=9/2/2019",
            "AlEndType=1",
            "AlXTimes=0",
            "AlEndDate=12/30/1899",
            "AlEndTime=12:00:00AM",
            "AlWeekdaynum=5",
            "AlWeekdays=2,3,4,5,6",
            "AlMDay=0",
            "AlDayCount=0",
            "AlXMin=0",
            "AlXHours=0",
            "AlXDays=0",
            "AlXYears=0",
            "AlXWeeks=1",
            "AlMType=0",
            "AlMonthdaynum=0",
            "AlMonthDays=",
            "AlMWeekdaynum=0",
            "AlMWeekdays=",
            "AlMWeekDWNum=0",
            "AlMWeekDW=",
            "[Alarm Days]",
            "[Music Settings]",
            "wavfile=C:\\Bells\\period.wav",
            "wavtype=0",
            "reptimes=0"};
}

// The result of reading some bytes as a bell file.
struct ReadOutcome {
    // The tests expect 0 for a file that was read, 254 for one that could not be opened and 255
    // for one without the header.
    int result = 0;
    BellTables tables;
    std::vector<std::string> messages;
};

inline ReadOutcome readBellBytes(const std::string& bytes) {
    // Each read uses its own folder, so reads never share a file.
    TempFolder folder;
    const std::string path = folder.file("tnfile.ini");
    writeBytes(path, bytes);
    ReadOutcome out;
    RecordingMessages messages;
    out.result = ReadBellFile(path, out.tables, messages);
    // Keeps the warnings in the order they were reported.
    out.messages = messages.warnings;
    return out;
}

inline ReadOutcome readBellLines(const std::vector<std::string>& lines) {
    // Joins the lines with CR LF line ends before reading.
    return readBellBytes(crlfJoined(lines));
}

} // namespace tintora::test
