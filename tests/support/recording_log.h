// SPDX-License-Identifier: GPL-3.0-or-later
// A log that keeps its lines for the test to read
#pragma once

#include "core/log_sink.h"

#include <string>
#include <vector>

namespace tintora::test {

class RecordingLog final : public LogSink {
public:
    void WriteLog(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

} // namespace tintora::test
