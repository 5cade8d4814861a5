// SPDX-License-Identifier: GPL-3.0-or-later
// Steps the system clock: clock_settime when the process may, otherwise systemd-timedated
#include "system_clock_setter.h"

#include <QDBusMessage>
#include <ctime>

namespace tintora::clock {

namespace {

constexpr int TimedatedReplyTimeoutMs = 120'000;
constexpr std::int64_t NanosPerSecond = 1'000'000'000;

// Example: now 100 s and 900,000,000 ns with an offset of +200 ms gives 101,100,000,000 ns, which
// is tv_sec 101 and tv_nsec 100,000,000. Returns false if clock_settime fails, for example without
// the right to set the clock.
bool stepWithClockSettime(std::chrono::nanoseconds offset) {
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) {
        return false;
    }
    const std::int64_t nanos = now.tv_sec * NanosPerSecond + now.tv_nsec + offset.count();
    timespec target{};
    target.tv_sec = static_cast<time_t>(nanos / NanosPerSecond);
    target.tv_nsec = static_cast<long>(nanos % NanosPerSecond);
    return clock_settime(CLOCK_REALTIME, &target) == 0;
}

} // namespace

TimedatedClockSetter::TimedatedClockSetter(QDBusConnection bus, QString service)
    : bus_(std::move(bus))
    , service_(std::move(service)) {}

ClockSetResult TimedatedClockSetter::stepBy(std::chrono::nanoseconds offset) {
    if (!bus_.isConnected()) {
        return {false, std::string(NoRightToSetClock) + " (no system bus)"};
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        service_, QStringLiteral("/org/freedesktop/timedate1"),
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("SetTime"));
    // SetTime takes microseconds, so the offset is rounded to the nearest one: 1,500 ns becomes 2
    // µs.
    const auto micros = std::chrono::round<std::chrono::microseconds>(offset).count();
    // The arguments are the signed step in microseconds, then true for a relative step and true
    // for interactive.
    call << static_cast<qint64>(micros) << true /* relative */ << true /* interactive */;
    call.setInteractiveAuthorizationAllowed(true);
    // Blocks the calling thread until the reply comes or TimedatedReplyTimeoutMs runs out.
    const QDBusMessage reply = bus_.call(call, QDBus::Block, TimedatedReplyTimeoutMs);
    // Any other message type is an error; its text becomes part of the "no right" message.
    if (reply.type() == QDBusMessage::ReplyMessage) {
        return {true, {}};
    }
    return {false, std::string(NoRightToSetClock) +
                       " (timedated: " + reply.errorMessage().toStdString() + ")"};
}

ClockSetResult SystemClockSetter::stepBy(std::chrono::nanoseconds offset) {
    // Tries the direct call first. timedated is asked only when clock_settime fails.
    if (stepWithClockSettime(offset)) {
        return {true, {}};
    }
    // The system bus is reached only when it is needed.
    return TimedatedClockSetter().stepBy(offset);
}

} // namespace tintora::clock
