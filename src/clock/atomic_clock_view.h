// SPDX-License-Identifier: GPL-3.0-or-later
// Interface to the "Atomic Clock" page's controls that the time synchroniser reads and drives
#pragma once

#include "core/tdatetime.h"

#include <string>
#include <vector>

namespace tintora::clock {

// The controls of the "Atomic Clock" page that the synchroniser reads and drives; the main
// window implements it over its widgets. Setters only change the control: they never call back
// into the synchroniser (connect the handlers to user actions only, e.g. QCheckBox::clicked,
// QComboBox::activated and the line edit's textEdited).
class AtomicClockView {
public:
    virtual ~AtomicClockView() = default;

    // cboTimeServer, the editable list of servers.
    virtual void setServerEntries(const std::vector<std::string>& entries) = 0;
    // The selected entry, or -1 when none is (the text was typed or edited). With a QComboBox:
    // currentIndex() when currentText() still equals that entry's text, else -1.
    virtual int selectedServerIndex() const = 0;
    virtual std::string serverText() const = 0; // the text in the box's edit field
    virtual void selectServerEntry(int index) = 0;
    virtual void setServerText(const std::string& text) = 0; // typed text, no entry selected

    // chkSynch, "Auto Synch Time".
    virtual bool synchChecked() const = 0;
    virtual void setSynchChecked(bool checked) = 0;

    // dtSynch, the "Re-Synch At:" time picker (time of day only).
    virtual TDateTime synchTime() const = 0;
    virtual void setSynchTime(TDateTime time) = 0;
    virtual void setSynchTimeEnabled(bool enabled) = 0;

    // lblTime, beside "System Time:".
    virtual void setSystemTimeText(const std::string& text) = 0;

    // The second panel of the main window's status bar.
    virtual void setStatusText(const std::string& text) = 0;

    // SynchTimer: 5000 ms, its timeout connected to TimeSynchroniser::synchTick.
    virtual void startSynchTimer() = 0;
    virtual void stopSynchTimer() = 0;
};

} // namespace tintora::clock
