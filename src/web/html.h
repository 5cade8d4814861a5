// SPDX-License-Identifier: GPL-3.0-or-later
// Text made safe for a page, and the page's frame filled in.
#pragma once

#include <string>

namespace tintora::web {

// &, <, >, " and ' as entities: safe in an element's text and in a quoted attribute.
std::string escapeHtml(const std::string& text);

// The frame (page.html) with {{title}}, {{nav}} and {{content}} replaced; the title is escaped,
// the others are already HTML.
std::string fillPage(const std::string& frame, const std::string& title, const std::string& nav,
                     const std::string& content);

} // namespace tintora::web
