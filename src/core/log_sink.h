// SPDX-License-Identifier: GPL-3.0-or-later
// Interface that parts below the shell send their log lines to
#pragma once

#include <string>

namespace tintora {

// Where parts below the shell send their log lines; the shell's log writer implements it.
class LogSink {
public:
    virtual ~LogSink() = default;
    // Never fails: a line that cannot be written is lost.
    virtual void WriteLog(const std::string& text) = 0;
};

} // namespace tintora
