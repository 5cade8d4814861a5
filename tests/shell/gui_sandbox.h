// SPDX-License-Identifier: GPL-3.0-or-later
// A headless X display with window manager and tray host for the program's outside tests
#pragma once

#include <QProcessEnvironment>
#include <string>

namespace tintora::test {

// A headless X display with a window manager and a tray host, started by
// tests/fixtures/gui-sandbox and stopped when this object goes.
class GuiSandbox {
public:
    GuiSandbox() = default;
    ~GuiSandbox();
    GuiSandbox(const GuiSandbox&) = delete;
    GuiSandbox& operator=(const GuiSandbox&) = delete;

    // Empty, or why the display could not start.
    std::string start();
    // DISPLAY, the session bus and the sandbox folder, for processes started on the display.
    const QProcessEnvironment& environment() const { return environment_; }
    // Runs a command on the display; its standard output.
    std::string run(const QStringList& command, int* status = nullptr) const;

private:
    QProcessEnvironment environment_;
    bool running_ = false;
};

} // namespace tintora::test
