// SPDX-License-Identifier: GPL-3.0-or-later
// The "Atomic Clock" page: its controls and their link to the time synchroniser
#pragma once

#include "clock/atomic_clock_view.h"
#include "clock/clock_setter.h"
#include "clock/synch_settings.h"
#include "clock/time_synchroniser.h"
#include "shell/registry_store.h"
#include "shell/settings.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimeEdit;
class QTimer;

namespace tintora {

// The "Atomic Clock" page: builds its controls and ties them, SynchTimer and the stored settings
// to the time synchroniser.
class AtomicClockPage final : public QWidget,
                              private clock::AtomicClockView,
                              private clock::SynchSettings {
    Q_OBJECT
public:
    // `statusPanel` is the status bar's message panel, where the exchanges report.
    // The daily update runs at its time only when `ringsHere` says so: the process that rings the
    // bells sets the clock, so a window beside the service never does it twice.
    AtomicClockPage(Settings& settings, RegistryStore& registry, Messages& messages, LogSink& log,
                    const Clock& clock, clock::ClockSetter& setter, QLabel* statusPanel,
                    std::function<bool()> ringsHere);
    ~AtomicClockPage() override;

    // Creation of the main window: the controls from the settings.
    void restoreAtStartup();
    // Each clock tick: the "System Time:" label.
    void refreshSystemTime();
    void stopSynchTimer() override;

    QTimer* SynchTimer = nullptr;

private:
    // clock::AtomicClockView
    void setServerEntries(const std::vector<std::string>& entries) override;
    int selectedServerIndex() const override;
    std::string serverText() const override;
    void selectServerEntry(int index) override;
    void setServerText(const std::string& text) override;
    bool synchChecked() const override;
    void setSynchChecked(bool checked) override;
    TDateTime synchTime() const override;
    void setSynchTime(TDateTime time) override;
    void setSynchTimeEnabled(bool enabled) override;
    void setSystemTimeText(const std::string& text) override;
    void setStatusText(const std::string& text) override;
    void startSynchTimer() override;
    // clock::SynchSettings
    std::string autoserver() const override;
    void setAutoserver(const std::string& server) override;
    bool autosynch() const override;
    void setAutosynch(bool on) override;
    TDateTime autotime() const override;
    void setAutotime(TDateTime time) override;
    void SaveSettings() override;

    void buildControls();

    QComboBox* cboTimeServer = nullptr;
    QCheckBox* chkSynch = nullptr;
    QTimeEdit* dtSynch = nullptr;
    QGroupBox* gbSystemTime = nullptr;
    QLabel* lblTime = nullptr;
    QPushButton* updateButton_ = nullptr;
    QLabel* statusPanel_ = nullptr;
    Settings& settings_;
    RegistryStore& registry_;
    std::function<bool()> ringsHere_;
    std::unique_ptr<clock::TimeSynchroniser> synchroniser_;
};

} // namespace tintora
