// SPDX-License-Identifier: GPL-3.0-or-later
// The time synchroniser's daily update without the Atomic Clock page, for the background service.
#include "shell/service_clock_synch.h"

namespace tintora {

// Each tick runs one synchronisation step, and every question the synchroniser asks lands back on
// this object.
ServiceClockSynch::ServiceClockSynch(Settings& settings, LogSink& log, const Clock& clock,
                                     clock::ClockSetter& setter, QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , log_(log) {
    // Only the period is set here; nothing in this constructor starts the timer.
    synchTimer_.setInterval(5000);
    // This object is passed three times, as the page view, the settings and the messages, so all
    // three roles are served by the members below.
    synchroniser_ = std::make_unique<clock::TimeSynchroniser>(
        static_cast<clock::AtomicClockView&>(*this), static_cast<clock::SynchSettings&>(*this),
        static_cast<Messages&>(*this), log, clock, setter);
    connect(&synchTimer_, &QTimer::timeout, this, [this] { synchroniser_->synchTick(); });
}

ServiceClockSynch::~ServiceClockSynch() = default;

void ServiceClockSynch::start() {
    synchroniser_->restoreAtStartup();
}

void ServiceClockSynch::setServerEntries(const std::vector<std::string>& entries) {
    // A new list clears the selection, with -1 meaning that no entry is chosen.
    entries_ = entries;
    selected_ = -1;
}

void ServiceClockSynch::selectServerEntry(int index) {
    selected_ = index;
    // An index outside the list is still recorded as selected, but the previous text stays.
    if (index >= 0 && static_cast<std::size_t>(index) < entries_.size()) {
        text_ = entries_[static_cast<std::size_t>(index)];
    }
}

void ServiceClockSynch::setServerText(const std::string& text) {
    selected_ = -1;
    text_ = text;
}

void ServiceClockSynch::warning(const std::string& text) {
    log_.WriteLog(text);
}

void ServiceClockSynch::information(const std::string& text) {
    log_.WriteLog(text);
}

// There is no one to ask here, so each question is logged and answered no.
bool ServiceClockSynch::confirm(const std::string& text) {
    log_.WriteLog(text);
    return false;
}

} // namespace tintora
