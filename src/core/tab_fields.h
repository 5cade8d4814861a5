// SPDX-License-Identifier: GPL-3.0-or-later
// Lines of tab-separated fields, as the side files beside the bell file keep them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tintora {

// A field with its backslashes, tabs and line ends written as \\, \t, \n and \r, so that any
// text fits in one field of one line.
std::string EscapeTabField(std::string_view text);
// The text of a field written by EscapeTabField; an unknown escape stands for its character.
std::string UnescapeTabField(std::string_view field);
// The lines of a text, split at each line feed (none after a last line feed).
std::vector<std::string_view> SplitLines(std::string_view text);
// The fields of a line, split at each tab (an empty line has one empty field).
std::vector<std::string_view> SplitTabFields(std::string_view line);

} // namespace tintora
