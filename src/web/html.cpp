// SPDX-License-Identifier: GPL-3.0-or-later
// Text made safe for a page, and the page's frame filled in.
#include "web/html.h"

namespace tintora::web {
namespace {

void replaceOnce(std::string& text, const std::string& mark, const std::string& value) {
    const std::size_t at = text.find(mark);
    if (at != std::string::npos) {
        text.replace(at, mark.size(), value);
    }
}

} // namespace

std::string escapeHtml(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string fillPage(const std::string& frame, const std::string& title, const std::string& nav,
                     const std::string& content) {
    std::string page = frame;
    replaceOnce(page, "{{title}}", escapeHtml(title));
    replaceOnce(page, "{{nav}}", nav);
    // The content last, so that marks inside it are left alone.
    replaceOnce(page, "{{content}}", content);
    return page;
}

} // namespace tintora::web
