// SPDX-License-Identifier: GPL-3.0-or-later
// The values of the bell and exception options: weekday names, numbers, dates and times of day.
#pragma once

#include "core/tdatetime.h"

#include <optional>
#include <string>
#include <vector>

namespace tintora::cli {

// A comma-separated list; "" is the empty list.
std::vector<std::string> listItems(const std::string& text);

// "sun" .. "sat" or "sunday" .. "saturday", any case, as 1 (Sunday) .. 7; nothing for another word.
std::optional<int> weekdayNumber(const std::string& word);
// Days numbered 1 (Sunday) .. 7 as "sun,mon"; numbers outside 1..7 are left out.
std::string weekdayNames(const std::vector<int>& days);

// A whole number from `low` to `high`, digits only.
std::optional<int> boundedNumber(const std::string& text, int low, int high);

// YYYY-MM-DD, a day that exists.
std::optional<TDateTime> isoDate(const std::string& text);
// HH:MM or HH:MM:SS, 24-hour clock.
std::optional<TDateTime> timeOfDay(const std::string& text);

std::string isoDateText(TDateTime day);
std::string timeOfDayText(TDateTime time);
// YYYY-MM-DDTHH:MM:SS, as --start, --until and --now take it.
std::string momentText(TDateTime moment);

} // namespace tintora::cli
