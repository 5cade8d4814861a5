// SPDX-License-Identifier: GPL-3.0-or-later
// The "Atomic Clock" page's behaviour: on-demand and daily clock setting from a time server
#pragma once

#include "atomic_clock_view.h"
#include "clock_setter.h"
#include "core/clock.h"
#include "core/log_sink.h"
#include "core/messages.h"
#include "synch_settings.h"
#include "time_exchange.h"

#include <chrono>
#include <string>

namespace tintora::clock {

// The behaviour of the "Atomic Clock" page: setting the clock from a time server on demand
// ("Update System Time") and once a day at the chosen time. The atomic clock page owns one,
// shows itself to it as an AtomicClockView, and calls:
//   restoreAtStartup()         once while the main window is created, after the settings load;
//   updateSystemTimeClicked()  on "Update System Time";
//   autoSynchClicked()         when the user clicks "Auto Synch Time";
//   timeServerChanged()        when the user picks a server or edits the box's text;
//   resynchTimeChanged()       when the user changes the "Re-Synch At:" time;
//   synchTick()                on each SynchTimer tick (5000 ms);
//   refreshSystemTime()        on each tick of the main window's clock (lblTime).
// Exchanges with the server run on a worker thread (see TimeExchange) so bells keep ringing on
// time; results arrive on the event loop of the thread that created this object.
class TimeSynchroniser {
public:
    TimeSynchroniser(AtomicClockView& view, SynchSettings& settings, Messages& messages,
                     LogSink& log, const Clock& clock, ClockSetter& setter,
                     std::chrono::milliseconds replyTimeout = SntpReceiveTimeout);

    void restoreAtStartup();
    void updateSystemTimeClicked();
    void autoSynchClicked();
    void timeServerChanged();
    void resynchTimeChanged();
    void synchTick();
    void refreshSystemTime();

    // True while an exchange waits for its server.
    bool exchangeRunning() const { return exchange_.busy(); }

private:
    std::string server() const;
    bool inSynchWindow() const;
    void manualUpdateDone(const ExchangeOutcome& outcome);
    void automaticUpdateDone(const ExchangeOutcome& outcome);

    AtomicClockView& view_;
    SynchSettings& settings_;
    Messages& messages_;
    LogSink& log_;
    const Clock& clock_;
    // Last, so it is destroyed first: it waits for a running exchange and drops its result
    // before the rest of this object goes.
    TimeExchange exchange_;
};

} // namespace tintora::clock
