// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM, SIGINT and SIGHUP turned into a close on the event loop through a self-pipe
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace tintora {

// SIGTERM, SIGINT and SIGHUP become one call on the user-interface thread: the handler only
// writes a byte into a pipe, which a socket notifier reads in the event loop.
class TerminationSignals final : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals() override;

private:
    void readPipe();

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace tintora
