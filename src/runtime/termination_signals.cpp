// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM, SIGINT and SIGHUP turned into a close on the event loop through a self-pipe
#include "runtime/termination_signals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tintora {
namespace {

// Kept at file scope because a signal handler receives only the signal number, not the object.
int pipeFds[2] = {-1, -1};
constexpr int HandledSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Uses only write, which may be called from a handler, and restores errno for the interrupted
// code. A full non-blocking pipe makes the write fail, which is harmless since a byte is already
// pending.
void onSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(pipeFds[1], &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal)
    : onSignal_(std::move(onSignal)) {
    // If no pipe can be made, no handlers are installed and the signals keep their default action.
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readPipe(); });
    struct sigaction action {};
    action.sa_handler = tintora::onSignal;
    sigemptyset(&action.sa_mask);
    // Restarts system calls the signal interrupts instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : HandledSignals) {
        sigaction(signal, &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals() {
    // Defaults come back before the pipe closes, so no handler writes to a closed descriptor.
    for (const int signal : HandledSignals) {
        ::signal(signal, SIG_DFL);
    }
    for (int& fd : pipeFds) {
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }
}

void TerminationSignals::readPipe() {
    char buffer[16];
    bool received = false;
    // Reads until the non-blocking pipe is empty, so several signals arriving together give one
    // call.
    while (read(pipeFds[0], buffer, sizeof buffer) > 0) {
        received = true;
    }
    if (received && onSignal_) {
        onSignal_();
    }
}

} // namespace tintora
