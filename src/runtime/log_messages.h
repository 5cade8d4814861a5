// SPDX-License-Identifier: GPL-3.0-or-later
// Messages that nobody is there to read: each one becomes a log line.
#pragma once

#include "core/log_sink.h"
#include "core/messages.h"

namespace tintora {

// For what runs without a person at hand (a reload of the bell file, the service): a question
// is logged and answered no.
class LogMessages final : public Messages {
public:
    explicit LogMessages(LogSink& log)
        : log_(log) {}
    void warning(const std::string& text) override { log_.WriteLog(text); }
    void information(const std::string& text) override { log_.WriteLog(text); }
    bool confirm(const std::string& text) override {
        log_.WriteLog(text);
        return false;
    }

private:
    LogSink& log_;
};

} // namespace tintora
