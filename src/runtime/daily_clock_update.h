// SPDX-License-Identifier: GPL-3.0-or-later
// The time synchroniser's daily update without the Atomic Clock page, for the background service.
#pragma once

#include "clock/atomic_clock_view.h"
#include "clock/clock_setter.h"
#include "clock/synch_settings.h"
#include "clock/time_synchroniser.h"
#include "core/messages.h"
#include "shell/settings.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace tintora {

// Holds the page's state in memory, as the page would show it after start-up, and runs the
// daily update from the stored settings, at its time only when `mayRun` says so (while this
// process rings, so two processes never both set the clock). It never writes the settings: the
// window owns them. Status texts and warnings go to the log.
class DailyClockUpdate final : public QObject,
                               private clock::AtomicClockView,
                               private clock::SynchSettings,
                               private Messages {
    Q_OBJECT
public:
    DailyClockUpdate(Settings& settings, LogSink& log, const Clock& clock,
                     clock::ClockSetter& setter, std::function<bool()> mayRun,
                     QObject* parent = nullptr);
    ~DailyClockUpdate() override;

    // Restores the state from the settings, which starts the daily timer when it is on.
    void start();
    bool timerRunning() const { return synchTimer_.isActive(); }

private:
    // clock::AtomicClockView
    void setServerEntries(const std::vector<std::string>& entries) override;
    int selectedServerIndex() const override { return selected_; }
    std::string serverText() const override { return text_; }
    void selectServerEntry(int index) override;
    void setServerText(const std::string& text) override;
    bool synchChecked() const override { return checked_; }
    void setSynchChecked(bool checked) override { checked_ = checked; }
    TDateTime synchTime() const override { return time_; }
    void setSynchTime(TDateTime time) override { time_ = time; }
    void setSynchTimeEnabled(bool) override {}
    void setSystemTimeText(const std::string&) override {}
    void setStatusText(const std::string&) override {}
    void startSynchTimer() override { synchTimer_.start(); }
    void stopSynchTimer() override { synchTimer_.stop(); }
    // clock::SynchSettings
    std::string autoserver() const override { return settings_.autoserver; }
    void setAutoserver(const std::string& server) override { settings_.autoserver = server; }
    bool autosynch() const override { return settings_.autosynch; }
    void setAutosynch(bool on) override { settings_.autosynch = on; }
    TDateTime autotime() const override { return settings_.autotime; }
    void setAutotime(TDateTime time) override { settings_.autotime = time; }
    void SaveSettings() override {}
    // Messages
    void warning(const std::string& text) override;
    void information(const std::string& text) override;
    bool confirm(const std::string& text) override;

    Settings& settings_;
    LogSink& log_;
    std::vector<std::string> entries_;
    int selected_ = -1;
    std::string text_;
    bool checked_ = false;
    TDateTime time_ = 0;
    std::function<bool()> mayRun_;
    QTimer synchTimer_;
    std::unique_ptr<clock::TimeSynchroniser> synchroniser_;
};

} // namespace tintora
