// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes of a calendar file as UTF-8 text with LF or CR LF line ends.
#pragma once

#include <string>
#include <string_view>

namespace tintora {

struct CalendarText {
    std::string text;
    bool fromWindows1252 = false; // the bytes were not UTF-8
};

// UTF-8 when the bytes are valid UTF-8 (a byte-order mark dropped), else read as Windows-1252,
// as older calendar programs on Windows wrote them; a file whose lines end in CR alone gets CR LF.
CalendarText DecodeCalendarText(std::string_view bytes);

} // namespace tintora
