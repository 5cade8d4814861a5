// SPDX-License-Identifier: GPL-3.0-or-later
// One synchronisation: asks the server, then steps the clock by the offset it reports
#include "time_exchange.h"

#include <QThread>
#include <memory>

namespace tintora::clock {

// Maps Error to Error and NoUsableReply to NotSet, both with the reply's message. The offset in
// seconds is rounded to nanoseconds: 0.25 becomes 250,000,000 ns.
ExchangeOutcome synchroniseClock(const std::string& server, ClockSetter& setter,
                                 std::chrono::milliseconds timeout) {
    const SntpResult reply = querySntp(server, timeout);
    switch (reply.status) {
    case SntpResult::Status::Error:
        return {ExchangeOutcome::Result::Error, reply.message};
    case SntpResult::Status::NoUsableReply:
        return {ExchangeOutcome::Result::NotSet, reply.message};
    case SntpResult::Status::Usable:
        break;
    }
    const auto offset =
        std::chrono::round<std::chrono::nanoseconds>(std::chrono::duration<double>(reply.offset));
    const ClockSetResult step = setter.stepBy(offset);
    if (!step.set) {
        return {ExchangeOutcome::Result::NotSet, step.message};
    }
    return {ExchangeOutcome::Result::ClockSet, {}, reply.offset};
}

TimeExchange::TimeExchange(ClockSetter& setter, std::chrono::milliseconds timeout)
    : setter_(setter)
    , timeout_(timeout) {}

// Disconnecting first stops the queued finished handler, and so `done`, from running on a
// destroyed object. wait then blocks until the worker ends.
TimeExchange::~TimeExchange() {
    if (worker_ != nullptr) {
        worker_->disconnect(this);
        worker_->wait();
        delete worker_;
    }
}

bool TimeExchange::start(const std::string& server, Done done) {
    if (busy()) {
        return false;
    }
    // Shared by both lambdas. The worker writes it, and the finished handler reads it only after
    // wait, on the starting thread.
    auto outcome = std::make_shared<ExchangeOutcome>();
    // The worker reads setter_ and timeout_ through `this`, so the setter is used on the worker
    // thread.
    worker_ = QThread::create(
        [this, server, outcome] { *outcome = synchroniseClock(server, setter_, timeout_); });
    // `finished` is emitted on the worker thread; the connection queues it to ours.
    connect(worker_, &QThread::finished, this, [this, outcome, done = std::move(done)] {
        // Waiting makes sure the thread has fully ended before it is deleted. worker_ is cleared
        // before `done`, so `done` may start another exchange.
        worker_->wait();
        delete worker_;
        worker_ = nullptr;
        done(*outcome);
    });
    worker_->start();
    return true;
}

} // namespace tintora::clock
