// SPDX-License-Identifier: GPL-3.0-or-later
// A schedule entry's moment as the schedule grid shows it
#include "moment_text.h"

namespace tintora {

std::string MomentText(TDateTime moment, const FormatSettings& settings) {
    std::string text = dateTimeToStr(moment, settings);
    if (text.size() > 10) {
        const auto blank = text.find(' ');
        if (blank != std::string::npos && blank + 1 < text.size() && text[blank + 1] == '0') {
            text[blank + 1] = ' ';
        }
    } else {
        text += " 12:00:00AM";
    }
    return text;
}

} // namespace tintora
