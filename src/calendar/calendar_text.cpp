// SPDX-License-Identifier: GPL-3.0-or-later
// Calendar bytes to UTF-8 text with LF or CR LF line ends.
#include "calendar_text.h"

#include "core/text_encoding.h"

#include <algorithm>
#include <utility>

namespace tintora {

CalendarText DecodeCalendarText(std::string_view bytes) {
    CalendarText result;
    // Most calendars are plain ASCII, which a loop the compiler vectorises finds quickly.
    const bool ascii = std::none_of(bytes.begin(), bytes.end(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (ascii || isValidUtf8(bytes)) {
        if (bytes.starts_with("\xEF\xBB\xBF")) {
            bytes.remove_prefix(3);
        }
        result.text.assign(bytes);
    } else {
        result.text = windows1252ToUtf8(bytes);
        result.fromWindows1252 = true;
    }
    // Old Mac programs end lines with CR alone.
    const std::size_t lone = result.text.find_first_of('\r');
    if (lone != std::string::npos && result.text.find("\r\n") == std::string::npos) {
        std::string lines;
        lines.reserve(result.text.size() + result.text.size() / 16);
        for (const char c : result.text) {
            lines += c;
            if (c == '\r') {
                lines += '\n';
            }
        }
        result.text = std::move(lines);
    }
    return result;
}

} // namespace tintora
