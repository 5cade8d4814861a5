// SPDX-License-Identifier: GPL-3.0-or-later
// Escaping and splitting lines and tab-separated fields.
#include "core/tab_fields.h"

#include <algorithm>

namespace tintora {

// Each character is copied or replaced by a two-character escape, so the result holds no tab or
// line end and every backslash in it starts an escape; "a", tab, "b" becomes "a\tb" with a literal
// backslash and t.
std::string EscapeTabField(std::string_view text) {
    std::string result;
    for (const char c : text) {
        switch (c) {
        case '\\':
            result += "\\\\";
            break;
        case '\t':
            result += "\\t";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        default:
            result += c;
        }
    }
    return result;
}

// A backslash takes the following character: t, n and r map to tab, line feed and carriage return,
// and any other character, a second backslash included, stands for itself. A lone backslash at the
// very end is kept as it is.
std::string UnescapeTabField(std::string_view field) {
    std::string result;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            result += field[i];
            continue;
        }
        const char next = field[++i];
        result += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return result;
}

// "a\nb\n" gives "a" and "b"; "a\n\nb" gives "a", "" and "b"; empty text gives no lines. The views
// point into `text`, which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::vector<std::string_view> SplitTabFields(std::string_view line) {
    std::vector<std::string_view> result;
    for (std::size_t at = 0;;) {
        // With no tab left, find gives npos, tab - at stays huge and substr clips it to the rest
        // of the line; "a\t" gives "a" and "".
        const std::size_t tab = line.find('\t', at);
        result.push_back(line.substr(at, tab - at));
        if (tab == std::string_view::npos) {
            return result;
        }
        at = tab + 1;
    }
}

} // namespace tintora
