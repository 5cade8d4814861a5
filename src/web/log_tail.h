// SPDX-License-Identifier: GPL-3.0-or-later
// The last lines of the program's log, for the web page's Log and Status pages.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tintora::web {

// The last `count` lines of the log files of `folder` that hold `search` (ignoring case; every
// line when it is empty), oldest first, without their line ends. Only the newest files are read.
std::vector<std::string> logTail(const std::string& folder, const std::string& search,
                                 std::size_t count);

} // namespace tintora::web
