// SPDX-License-Identifier: GPL-3.0-or-later
// How dates, times and numbers turn into text and back, fixed once at start-up
#pragma once

#include "tdatetime.h"

#include <optional>
#include <string>

namespace tintora {

// How dates, times and numbers turn into text and back. The program fixes one set at start-up
// (programFormatSettings) and every conversion without a format of its own uses it.
struct FormatSettings {
    std::string shortDateFormat = "M/d/yyyy";
    char dateSeparator = '/';
    std::string longTimeFormat = "hh:mm:ssAM/PM";
    char timeSeparator = ':';
    char decimalSeparator = '.';
    std::string timeAMString = "AM";
    std::string timePMString = "PM";
};

// What the user's own locale says, read once at start-up by the shell.
struct UserLocaleFormats {
    std::string shortDateFormat = "M/d/yyyy";
    char timeSeparator = ':';
    char decimalSeparator = '.';
    std::string timeAMString = "AM";
    std::string timePMString = "PM";
};

// The process-wide settings: the fixed date and time formats over the user's other settings.
FormatSettings programFormatSettings(const UserLocaleFormats& user);
// True when the user's own short date format begins with the month.
bool monthFirst(const UserLocaleFormats& user);

// The settings every conversion without its own uses. Defaults until start-up installs others.
const FormatSettings& processFormats();
void installProcessFormats(const FormatSettings& settings);

// Formats with the usual date-time format letters: d dd m mm yy yyyy (date), h hh n nn s ss
// z zzz (time; m or mm right after an hour means minutes), am/pm AM/PM a/p (12-hour clock and
// its marker, in the letters' case, the AMPM marker uses the settings' texts), "/" and ":" (the
// settings' separators), "c" (short date, then the long time unless it is midnight), quoted
// text and other characters as they stand.
std::string formatDateTime(const std::string& format, TDateTime value,
                           const FormatSettings& settings = processFormats());

// The date-and-time conversion: short date, then a blank and the long time; the date alone at
// midnight.
std::string dateTimeToStr(TDateTime value, const FormatSettings& settings = processFormats());
std::string dateToStr(TDateTime value, const FormatSettings& settings = processFormats());
std::string timeToStr(TDateTime value, const FormatSettings& settings = processFormats());

// Date in the order of the short date format (day, month, year from its letters), parts split
// by the date separator; a year of one or two digits is taken in the window 1950..2049.
std::optional<TDateTime> strToDate(const std::string& text,
                                   const FormatSettings& settings = processFormats());
// hh[:mm[:ss[.zzz]]] with an optional AM/PM marker before or after; no date part.
std::optional<TDateTime> strToTime(const std::string& text,
                                   const FormatSettings& settings = processFormats());

} // namespace tintora
