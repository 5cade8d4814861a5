// SPDX-License-Identifier: GPL-3.0-or-later
// Fixtures for the bell wizard tests: a fixed today, one bell of every kind, bell tables
#pragma once

#include "core/records.h"
#include "core/tdatetime.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace tintora::test {

// The wizard's tests run on Friday 1 May 2026 at noon.
inline TDateTime wizardToday() {
    return encodeDate(2026, 5, 1);
}
inline TDateTime wizardNow() {
    return wizardToday() + encodeTime(12, 0, 0);
}

// A tenth of a second of silence as a 16-bit mono WAV at 8 kHz.
inline std::string silentWav() {
    const auto le = [](std::uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) {
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
        return out;
    };
    const std::uint32_t dataBytes = 1600;
    return "RIFF" + le(36 + dataBytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
           le(8000, 4) + le(16000, 4) + le(2, 2) + le(16, 2) + "data" + le(dataBytes, 4) +
           std::string(dataBytes, '\0');
}

// A sound file that plays (page 1 refuses a missing or undecodable one), in a folder of this
// test process that goes when the process ends.
inline std::string existingSound(const std::string& name = "bell.wav") {
    struct Folder {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("tintora-wizard-sounds-" + std::to_string(::getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    const std::filesystem::path file = folder.path / name;
    if (!std::filesystem::exists(file)) {
        std::ofstream(file, std::ios::binary) << silentWav();
    }
    return file.string();
}

// One bell of every kind, as a bell file would hold them; names "Daily", "Weekly", ...
inline AlRec sampleBell(AlTypes kind) {
    AlRec bell;
    bell.enabled = true;
    bell.mu.wavfile = existingSound();
    bell.tm.AlType = kind;
    bell.tm.AlStartDate = encodeDate(2026, 6, 1);
    bell.tm.AlTime = encodeTime(8, 30, 0);
    bell.tm.AlEndType = AlarmRepTypes::Forever;
    switch (kind) {
    case AlTypes::Daily:
        bell.alname = "Daily";
        bell.tm.AlXDays = 2;
        break;
    case AlTypes::Weekly:
        bell.alname = "Weekly";
        bell.tm.AlWeekdayNum = 2;
        bell.tm.AlWeekDays = {0, 2, 4};
        bell.tm.AlXWeeks = 5;
        break;
    case AlTypes::Monthly:
        bell.alname = "Monthly";
        bell.tm.AlMonthType = MonthTypes::MDays;
        bell.tm.AlMonthDayNum = 2;
        bell.tm.AlMonthDays = {0, 1, 15};
        break;
    case AlTypes::Select:
        bell.alname = "Select";
        bell.tm.AlDayCount = 2;
        bell.tm.AlDays = {0, encodeDate(2026, 4, 1), encodeDate(2026, 6, 3)}; // one in the past
        break;
    case AlTypes::Minute:
        bell.alname = "Minute";
        bell.tm.AlXMin = 45;
        bell.mu.wavtype = SndTypes::RepeatM;
        bell.mu.reptimes = 30;
        break;
    case AlTypes::Hourly:
        bell.alname = "Hourly";
        bell.tm.AlXHours = 3;
        bell.tm.AlEndType = AlarmRepTypes::SDate;
        bell.tm.AlEndDate = encodeDate(2026, 12, 24);
        bell.tm.AlEndTime = encodeTime(17, 0, 0);
        break;
    case AlTypes::Annually:
        bell.alname = "Annually";
        bell.tm.AlXYears = 1;
        bell.tm.AlEndType = AlarmRepTypes::Individual;
        break;
    }
    return bell;
}

inline constexpr AlTypes AllKinds[] = {AlTypes::Daily,   AlTypes::Weekly, AlTypes::Monthly,
                                       AlTypes::Select,  AlTypes::Minute, AlTypes::Hourly,
                                       AlTypes::Annually};

// Tables as the bell file leaves them: AlarmCount + 2 elements.
inline BellTables tablesWithBells(std::initializer_list<AlRec> bells) {
    BellTables tables;
    tables.AlarmCount = static_cast<std::int32_t>(bells.size());
    tables.Alarms.resize(bells.size() + 2);
    std::size_t n = 1;
    for (const auto& bell : bells) {
        tables.Alarms[n++] = bell;
    }
    return tables;
}

} // namespace tintora::test
