// SPDX-License-Identifier: GPL-3.0-or-later
// What several subcommands parse from their arguments.
#include "cli_arguments.h"

namespace tintora::cli {

std::optional<int> number(const std::string& text) {
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<TDateTime> parseMoment(const std::string& text) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const auto part = [&text](std::size_t at, std::size_t length) {
        return number(text.substr(at, length));
    };
    const auto year = part(0, 4), month = part(5, 2), day = part(8, 2);
    const auto hour = part(11, 2), minute = part(14, 2), second = part(17, 2);
    if (!year || !month || !day || !hour || !minute || !second) {
        return std::nullopt;
    }
    const auto date = tryEncodeDate(*year, *month, *day);
    const auto time = tryEncodeTime(*hour, *minute, *second, 0);
    if (!date || !time) {
        return std::nullopt;
    }
    return *date + *time;
}

} // namespace tintora::cli
