// SPDX-License-Identifier: GPL-3.0-or-later
// The "Atomic Clock" page's behaviour: on-demand and daily clock setting from a time server
#include "time_synchroniser.h"

#include "core/formats.h"
#include "time_servers.h"

#include <algorithm>
#include <cstdio>

namespace tintora::clock {

namespace {

// Status and message texts that appear in more than one method.
const std::string Retrieving = "Retrieving Time From Server...";
const std::string SelectServerFirst = "Please select or enter a time server first.";
const std::string ErrorUpdating = "Error updating system time: ";

} // namespace

TimeSynchroniser::TimeSynchroniser(AtomicClockView& view, SynchSettings& settings,
                                   Messages& messages, LogSink& log, const Clock& clock,
                                   ClockSetter& setter, std::chrono::milliseconds replyTimeout)
    : view_(view)
    , settings_(settings)
    , messages_(messages)
    , log_(log)
    , clock_(clock)
    , exchange_(setter, replyTimeout) {}

// The list entries are filled first so that a stored server can be selected by index. A stored
// server that is not an exact list entry is shown as typed text.
void TimeSynchroniser::restoreAtStartup() {
    const auto& entries = timeServers();
    view_.setServerEntries(entries);
    const std::string stored = settings_.autoserver();
    if (!stored.empty()) {
        const auto match = std::find(entries.begin(), entries.end(), stored);
        if (match != entries.end()) {
            view_.selectServerEntry(static_cast<int>(match - entries.begin()));
        } else {
            view_.setServerText(stored);
        }
    }
    view_.setSynchTime(settings_.autotime());
    // When the setting is on but the box is not, the box is checked and autoSynchClicked runs with
    // it. autoSynchClicked then runs again in every case, starting or stopping the timer and
    // saving the setting.
    if (settings_.autosynch() && !view_.synchChecked()) {
        view_.setSynchChecked(true);
        autoSynchClicked();
    }
    // Once more in either case, so the timer, the picker and the settings agree with the box.
    autoSynchClicked();
}

// A valid list selection wins; an index of -1 or out of range falls back to the typed text.
std::string TimeSynchroniser::server() const {
    const int index = view_.selectedServerIndex();
    const auto& entries = timeServers();
    if (index >= 0 && static_cast<std::size_t>(index) < entries.size()) {
        return entries[static_cast<std::size_t>(index)];
    }
    return view_.serverText();
}

void TimeSynchroniser::updateSystemTimeClicked() {
    // The button stays usable while an exchange runs; a second one at once would step the
    // clock twice.
    if (exchange_.busy()) {
        return;
    }
    // Shown before the server check and cleared again if no server is set.
    view_.setStatusText(Retrieving);
    const std::string host = server();
    if (host.empty()) {
        view_.setStatusText("");
        messages_.warning(SelectServerFirst);
        return;
    }
    // start's result is not needed here, because busy() was checked above on the same thread.
    exchange_.start(host, [this](const ExchangeOutcome& outcome) { manualUpdateDone(outcome); });
}

void TimeSynchroniser::manualUpdateDone(const ExchangeOutcome& outcome) {
    view_.setStatusText("");
    switch (outcome.result) {
    case ExchangeOutcome::Result::ClockSet:
        messages_.information("System time updated.");
        break;
    case ExchangeOutcome::Result::NotSet:
        messages_.warning("System time not updated: " + outcome.message + ".");
        break;
    case ExchangeOutcome::Result::Error:
        messages_.warning(ErrorUpdating + outcome.message);
        break;
    }
}

// With the box checked but no server, the box is unchecked and the method runs again once. The
// second call takes the unchecked branch: it stops the timer, disables the time picker and saves
// the setting as off.
void TimeSynchroniser::autoSynchClicked() {
    if (view_.synchChecked()) {
        if (server().empty()) {
            messages_.warning(SelectServerFirst);
            view_.setSynchChecked(false);
            autoSynchClicked();
            return;
        }
        view_.setSynchTimeEnabled(true);
        settings_.setAutosynch(true);
        view_.startSynchTimer();
        settings_.SaveSettings();
    } else {
        view_.stopSynchTimer();
        view_.setSynchTimeEnabled(false);
        settings_.setAutosynch(false);
        settings_.SaveSettings();
    }
}

void TimeSynchroniser::timeServerChanged() {
    // Both the selection and the text are empty. The user is warned and automatic synchronisation
    // is switched off, so it cannot run without a server.
    if (view_.selectedServerIndex() < 0 && view_.serverText().empty()) {
        messages_.warning(SelectServerFirst);
        if (view_.synchChecked()) {
            view_.setSynchChecked(false);
            autoSynchClicked();
        }
        return;
    }
    // Stores the displayed text. restoreAtStartup matches it against the list entries, or else
    // restores it as typed text.
    settings_.setAutoserver(view_.serverText());
    settings_.SaveSettings();
}

void TimeSynchroniser::resynchTimeChanged() {
    settings_.setAutotime(view_.synchTime());
    settings_.SaveSettings();
}

// Fires only while the clock is in the configured hour and minute, with seconds strictly between
// at.second and at.second + 10. Example: 12:00:30 matches at seconds 31 to 39. For at.second of 52
// or more the window is seconds 52 to 59, so it does not run past the end of the minute.
bool TimeSynchroniser::inSynchWindow() const {
    const TimeParts at = decodeTime(settings_.autotime());
    const TimeParts now = decodeTime(clock_.now());
    if (now.hour != at.hour || now.minute != at.minute) {
        return false;
    }
    if (at.second <= 51) {
        return at.second < now.second && now.second < at.second + 10;
    }
    return now.second >= 52;
}

void TimeSynchroniser::synchTick() {
    // A manual update is under way: it sets the clock already.
    if (exchange_.busy() || !inSynchWindow()) {
        return;
    }
    // The timer stops before the exchange so that one window starts only one exchange.
    // automaticUpdateDone restarts it.
    view_.stopSynchTimer();
    log_.WriteLog(Retrieving);
    view_.setStatusText(Retrieving);
    const std::string host = server();
    if (host.empty()) {
        log_.WriteLog("No time server selected");
        view_.setStatusText("Please select or enter a time server");
        return;
    }
    exchange_.start(host, [this](const ExchangeOutcome& outcome) { automaticUpdateDone(outcome); });
}

void TimeSynchroniser::automaticUpdateDone(const ExchangeOutcome& outcome) {
    // Nobody watches the daily exchange: the log keeps its outcome, the status bar shows a
    // failure and is cleared after a success.
    switch (outcome.result) {
    case ExchangeOutcome::Result::ClockSet: {
        char offset[32];
        // Signed with three decimals: 0.25 gives "+0.250".
        std::snprintf(offset, sizeof offset, "%+.3f", outcome.offsetSeconds);
        log_.WriteLog("System time updated by " + std::string(offset) + " seconds.");
        view_.setStatusText("");
        break;
    }
    case ExchangeOutcome::Result::NotSet:
        log_.WriteLog("System time not updated: " + outcome.message + ".");
        view_.setStatusText("System time not updated: " + outcome.message + ".");
        break;
    case ExchangeOutcome::Result::Error:
        log_.WriteLog(ErrorUpdating + outcome.message);
        view_.setStatusText(ErrorUpdating + outcome.message);
        break;
    }
    // The user may have switched automatic synchronisation off while the exchange ran.
    if (view_.synchChecked()) {
        // Resumes the ticks stopped in synchTick.
        view_.startSynchTimer();
    }
}

void TimeSynchroniser::refreshSystemTime() {
    // Formats the injected clock's current time for display.
    view_.setSystemTimeText(timeToStr(clock_.now()));
}

} // namespace tintora::clock
