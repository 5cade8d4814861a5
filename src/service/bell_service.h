// SPDX-License-Identifier: GPL-3.0-or-later
// The background service: the bells rung with no window and no display.
#pragma once

#include "clock/clock_setter.h"
#include "core/clock.h"
#include "core/formats.h"
#include "runtime/bell_runtime.h"
#include "runtime/file_watcher.h"
#include "shell/log_writer.h"
#include "shell/settings.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

namespace tintora {

namespace web {
class WebPageService;
}

// Where the service finds its folder and settings: the same as the window's.
struct ServiceInputs {
    std::string appDir; // with a trailing "/"
    std::string userRegistryPath;
    std::string machineRegistryPath;
    UserLocaleFormats locale;
};

// The bell runtime of one program folder with no window, its log and its daily clock update. It
// rings while it holds the ringer lock of the bell file and otherwise waits to take over from the
// window that rings. It reads the settings again whenever another process changes them.
class BellService final : public QObject {
    Q_OBJECT
public:
    BellService(const ServiceInputs& inputs, const Clock& clock,
                const RuntimeParts::PlayerFactory& createPlayer, clock::ClockSetter& clockSetter);
    // Writes the exit lines.
    ~BellService() override;

    bool ringing() const { return runtime_.ringing(); }
    const BellTables& tables() const { return tables_; }

    // The end of the service (SIGTERM): the ringing is left to another process at once, a bell
    // that sounds is let finish (at most StopWaitMs), then `done` is called.
    void stop(std::function<void()> done);
    static constexpr int StopWaitMs = 15000;

private:
    void readSettings();
    void waitForQuiet();
    // The web page as web.conf says, started anew when tintora-cli web changes it.
    void startWebPage();

    ServiceInputs inputs_;
    Settings settings_;
    BellTables tables_;
    LogWriter log_;
    BellRuntime runtime_;
    FileWatcher settingsWatcher_;
    std::string settingsDir_;
    FileWatcher webSettingsWatcher_;
    QTimer stopWait_;
    QElapsedTimer stopping_;
    std::function<void()> stopped_;
    // The web page, when web.conf turns it on.
    std::unique_ptr<web::WebPageService> webPage_;
};

} // namespace tintora
