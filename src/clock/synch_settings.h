// SPDX-License-Identifier: GPL-3.0-or-later
// Interface to the stored time-server settings the synchroniser reads and writes
#pragma once

#include "core/tdatetime.h"

#include <string>

namespace tintora::clock {

// The three stored settings the synchroniser reads and writes, and the save that follows every
// change. The shell implements it over its settings store.
class SynchSettings {
public:
    virtual ~SynchSettings() = default;

    virtual std::string autoserver() const = 0; // the chosen time server
    virtual void setAutoserver(const std::string& server) = 0;
    virtual bool autosynch() const = 0; // daily synchronisation on
    virtual void setAutosynch(bool on) = 0;
    virtual TDateTime autotime() const = 0; // its time of day
    virtual void setAutotime(TDateTime time) = 0;
    // Writes all settings (fire-and-forget).
    virtual void SaveSettings() = 0;
};

} // namespace tintora::clock
