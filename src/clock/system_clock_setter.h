// SPDX-License-Identifier: GPL-3.0-or-later
// The clock setters: clock_settime with the right to, systemd-timedated over D-Bus otherwise
#pragma once

#include "clock_setter.h"

#include <QDBusConnection>
#include <QString>

namespace tintora::clock {

// Asks systemd-timedated to step the clock (SetTime, relative, interactive, so polkit may ask
// the user for a password). Waits up to two minutes for the answer, long enough for a person
// at a polkit prompt.
class TimedatedClockSetter final : public ClockSetter {
public:
    explicit TimedatedClockSetter(QDBusConnection bus = QDBusConnection::systemBus(),
                                  QString service = QStringLiteral("org.freedesktop.timedate1"));
    ClockSetResult stepBy(std::chrono::nanoseconds offset) override;

private:
    QDBusConnection bus_;
    QString service_;
};

// The program's setter: clock_settime when the process may (root or CAP_SYS_TIME), otherwise
// systemd-timedated, otherwise "no right to set the clock".
class SystemClockSetter final : public ClockSetter {
public:
    ClockSetResult stepBy(std::chrono::nanoseconds offset) override;
};

} // namespace tintora::clock
