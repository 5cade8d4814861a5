// SPDX-License-Identifier: GPL-3.0-or-later
// Notices the computer waking from suspend and the clock being set, so the bell checks re-arm.
#include "runtime/sleep_watch.h"

#include <QDBusConnectionInterface>

namespace tintora {

SleepWatch::SleepWatch(QDBusConnection bus, std::function<ClockReadings()> readClocks,
                       QObject* parent)
    : QObject(parent)
    , readClocks_(std::move(readClocks)) {
    detector_.observe(readClocks_());
    if (bus.isConnected()) {
        listening_ = bus.connect(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
            this, SLOT(prepareForSleep(bool)));
    }
}

void SleepWatch::check() {
    const ClockJump jump = detector_.observe(readClocks_());
    switch (jump.kind) {
    case ClockJump::Kind::Resumed:
        emit resumed(jump.millis);
        break;
    case ClockJump::Kind::Stepped:
        emit clockStepped(jump.millis);
        break;
    case ClockJump::Kind::None:
        break;
    }
}

void SleepWatch::prepareForSleep(bool start) {
    if (start) {
        emit suspending();
        return;
    }
    // The clocks show how long; reading them now also keeps check() from reporting it again.
    const ClockJump jump = detector_.observe(readClocks_());
    emit resumed(jump.kind == ClockJump::Kind::Resumed ? jump.millis : 0);
}

} // namespace tintora
