// SPDX-License-Identifier: GPL-3.0-or-later
// The time synchroniser's daily update without the Atomic Clock page, for the background service.
#include "runtime/daily_clock_update.h"

namespace tintora {

DailyClockUpdate::DailyClockUpdate(Settings& settings, LogSink& log, const Clock& clock,
                                   clock::ClockSetter& setter, std::function<bool()> mayRun,
                                   QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , log_(log)
    , mayRun_(std::move(mayRun)) {
    // Every 5 s the synchroniser is asked whether the daily time has come; the timer runs only
    // between the synchroniser's startSynchTimer and stopSynchTimer calls.
    synchTimer_.setInterval(5000);
    synchroniser_ = std::make_unique<clock::TimeSynchroniser>(
        static_cast<clock::AtomicClockView&>(*this), static_cast<clock::SynchSettings&>(*this),
        static_cast<Messages&>(*this), log, clock, setter);
    connect(&synchTimer_, &QTimer::timeout, this, [this] {
        // mayRun_ is asked on each tick rather than once, so the duty can pass to or from this
        // process while the timer keeps going.
        if (mayRun_()) {
            synchroniser_->synchTick();
        }
    });
}

DailyClockUpdate::~DailyClockUpdate() = default;

void DailyClockUpdate::start() {
    // Fills the in-memory fields from the settings; until this runs the timer stays idle.
    synchroniser_->restoreAtStartup();
}

void DailyClockUpdate::setServerEntries(const std::vector<std::string>& entries) {
    entries_ = entries;
    // New entries clear the selection, as a refilled list would.
    selected_ = -1;
}

void DailyClockUpdate::selectServerEntry(int index) {
    selected_ = index;
    // An index outside the list still becomes the selection but leaves the old text.
    if (index >= 0 && static_cast<std::size_t>(index) < entries_.size()) {
        text_ = entries_[static_cast<std::size_t>(index)];
    }
}

void DailyClockUpdate::setServerText(const std::string& text) {
    // Typed text means no entry is selected.
    selected_ = -1;
    text_ = text;
}

void DailyClockUpdate::warning(const std::string& text) {
    log_.WriteLog(text);
}

void DailyClockUpdate::information(const std::string& text) {
    log_.WriteLog(text);
}

bool DailyClockUpdate::confirm(const std::string& text) {
    log_.WriteLog(text);
    // Nobody can answer, so every question is logged and declined.
    return false;
}

} // namespace tintora
