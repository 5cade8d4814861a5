// SPDX-License-Identifier: GPL-3.0-or-later
// Messages raised while the program starts: logged at once, shown later without blocking.
#pragma once

#include "core/log_sink.h"
#include "core/messages.h"

#include <functional>
#include <string>
#include <vector>

namespace tintora {

// While the program starts, no message may wait for a person: the bells must run first. Each
// message is written to the log (as soon as there is one) and kept until show() hands the
// kept ones over; once start-up is finished, messages go straight to `after`.
class StartupNotices final : public Messages {
public:
    explicit StartupNotices(Messages& after)
        : after_(after) {}

    void warning(const std::string& text) override;
    void information(const std::string& text) override;
    // Nobody can answer while the program starts: no.
    bool confirm(const std::string& text) override;

    // Keeps a message of start-up that arrived after start-up was over.
    void add(const std::string& text) { keep(text); }

    // Writes the messages so far to the log, and every later one at once.
    void attachLog(LogSink& log);
    // Later messages go to `after`; the kept ones stay until show().
    void finishStartup() { starting_ = false; }

    bool pending() const { return !kept_.empty(); }
    std::size_t count() const { return kept_.size(); }
    // Hands the kept messages to `show` and forgets them.
    void show(const std::function<void(const std::vector<std::string>&)>& show);

private:
    void keep(const std::string& text);

    Messages& after_;
    LogSink* log_ = nullptr;
    bool starting_ = true;
    std::vector<std::string> kept_;
    std::size_t logged_ = 0;
};

} // namespace tintora
