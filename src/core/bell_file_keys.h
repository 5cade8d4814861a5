// SPDX-License-Identifier: GPL-3.0-or-later
// The bell file's section headers and value keys, shared by its reader and its writer.
#pragma once

namespace tintora::BellFileKey {

// Section headers; "[gExcept n]" and "[Alarm n]" carry the entry's number.
inline constexpr const char* InfoHeader = "[Alarm Info]";
inline constexpr const char* ExceptionHeader = "[gExcept ";
inline constexpr const char* BellHeader = "[Alarm ";
inline constexpr const char* BellDaysHeader = "[Alarm Days]";
inline constexpr const char* SoundHeader = "[Music Settings]";

// Value keys, in the order of the file. ExDays, ExWeekDays and AlDays are written with the
// entry's number: "ExDays(1)".
inline constexpr const char* Version = "Version";
inline constexpr const char* allowWake = "allowWake";
inline constexpr const char* gExCnt = "gExCnt";
inline constexpr const char* AlarmCount = "Alarm Count";
inline constexpr const char* ExType = "ExType";
inline constexpr const char* ExName = "ExName";
inline constexpr const char* ExTStart = "ExTStart";
inline constexpr const char* ExTEnd = "ExTEnd";
inline constexpr const char* ExDayCnt = "ExDayCnt";
inline constexpr const char* ExDays = "ExDays";
inline constexpr const char* ExSelType = "ExSelType";
inline constexpr const char* ExWeekdayNum = "ExWeekdayNum";
inline constexpr const char* ExWeekDays = "ExWeekDays";
inline constexpr const char* AlName = "AlName";
inline constexpr const char* enabled = "enabled";
inline constexpr const char* AlType = "AlType";
inline constexpr const char* AlTime = "AlTime";
inline constexpr const char* AlStartDate = "AlStartDate";
inline constexpr const char* AlEndType = "AlEndType";
inline constexpr const char* AlXTimes = "AlXTimes";
inline constexpr const char* AlEndDate = "AlEndDate";
inline constexpr const char* AlEndTime = "AlEndTime";
inline constexpr const char* AlWeekdaynum = "AlWeekdaynum";
inline constexpr const char* AlWeekdays = "AlWeekdays";
inline constexpr const char* AlMDay = "AlMDay";
inline constexpr const char* AlDayCount = "AlDayCount";
inline constexpr const char* AlXMin = "AlXMin";
inline constexpr const char* AlXHours = "AlXHours";
inline constexpr const char* AlXDays = "AlXDays";
inline constexpr const char* AlXYears = "AlXYears";
inline constexpr const char* AlXWeeks = "AlXWeeks";
inline constexpr const char* AlMType = "AlMType";
inline constexpr const char* AlMonthdaynum = "AlMonthdaynum";
inline constexpr const char* AlMonthDays = "AlMonthDays";
inline constexpr const char* AlMWeekdaynum = "AlMWeekdaynum";
inline constexpr const char* AlMWeekdays = "AlMWeekdays";
inline constexpr const char* AlMWeekDWNum = "AlMWeekDWNum";
inline constexpr const char* AlMWeekDW = "AlMWeekDW";
inline constexpr const char* AlDays = "AlDays";
inline constexpr const char* wavfile = "wavfile";
inline constexpr const char* wavtype = "wavtype";
inline constexpr const char* reptimes = "reptimes";
// The reader's name for AlMonthDays in its messages; the file has always said AlMonthDays.
inline constexpr const char* AlMonthDaysAsRead = "AlMonthdays";

} // namespace tintora::BellFileKey
