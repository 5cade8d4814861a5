// SPDX-License-Identifier: GPL-3.0-or-later
// Messages raised while the program starts: logged at once, shown later without blocking.
#include "shell/startup_notices.h"

namespace tintora {

// With a log attached, the text is written at once and logged_ moves to the end, so attachLog()
// never writes it twice.
void StartupNotices::keep(const std::string& text) {
    kept_.push_back(text);
    if (log_ != nullptr) {
        log_->WriteLog("Start-up message: " + text);
        logged_ = kept_.size();
    }
}

void StartupNotices::warning(const std::string& text) {
    if (starting_) {
        keep(text);
    } else {
        after_.warning(text);
    }
}

void StartupNotices::information(const std::string& text) {
    if (starting_) {
        keep(text);
    } else {
        after_.information(text);
    }
}

bool StartupNotices::confirm(const std::string& text) {
    if (starting_) {
        keep(text);
        // The question is kept for later display, and the answer is always no.
        return false;
    }
    return after_.confirm(text);
}

void StartupNotices::attachLog(LogSink& log) {
    log_ = &log;
    // Writes only the kept messages not yet logged. For example, with three kept and logged_ 0,
    // all three are written.
    for (; logged_ < kept_.size(); ++logged_) {
        log_->WriteLog("Start-up message: " + kept_[logged_]);
    }
}

void StartupNotices::show(const std::function<void(const std::vector<std::string>&)>& show) {
    if (kept_.empty()) {
        return;
    }
    std::vector<std::string> texts;
    // kept_ is emptied before `show` runs, so messages that arrive during it are kept anew;
    // logged_ returns to 0 to match the empty list.
    texts.swap(kept_);
    logged_ = 0;
    show(texts);
}

} // namespace tintora
