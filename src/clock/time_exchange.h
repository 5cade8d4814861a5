// SPDX-License-Identifier: GPL-3.0-or-later
// One synchronisation (ask the time server, step the clock) and what it came to
#pragma once

#include "clock_setter.h"
#include "sntp_client.h"

#include <QObject>
#include <chrono>
#include <functional>
#include <string>

class QThread;

namespace tintora::clock {

// What one synchronisation came to.
struct ExchangeOutcome {
    enum class Result {
        ClockSet, // a usable reply came and the clock was stepped by its offset
        NotSet,   // no usable reply, or no right to set the clock; message says which
        Error,    // bad server text, name resolution or socket error; message is the error's
    };
    Result result = Result::Error;
    std::string message;
    double offsetSeconds = 0; // ClockSet: the step applied
};

// Asks `server` for the time and, on a usable reply, steps the clock by the measured offset.
// Blocks the calling thread.
ExchangeOutcome synchroniseClock(const std::string& server, ClockSetter& setter,
                                 std::chrono::milliseconds timeout = SntpReceiveTimeout);

// Runs synchroniseClock on a worker thread, so the thread that started it (the user-interface
// thread, which also rings the bells) never waits for a time server. The result comes back
// through `done`, called on the starting thread's event loop. One exchange at a time.
class TimeExchange final : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(const ExchangeOutcome&)>;

    explicit TimeExchange(ClockSetter& setter,
                          std::chrono::milliseconds timeout = SntpReceiveTimeout);
    // Waits for a running exchange to end (at most the time-out, plus name resolution and the
    // setter); its `done` is then not called.
    ~TimeExchange() override;

    bool busy() const { return worker_ != nullptr; }
    // Starts an exchange; ignored (false) while one is running.
    bool start(const std::string& server, Done done);

private:
    ClockSetter& setter_;
    std::chrono::milliseconds timeout_;
    QThread* worker_ = nullptr;
};

} // namespace tintora::clock
