// SPDX-License-Identifier: GPL-3.0-or-later
// The port through which a due bell leaves the scheduler for the speaker, and what it reports.
#pragma once

#include "records.h"
#include "tdatetime.h"

#include <cstdint>
#include <string>
#include <utility>

namespace tintora {

// A bell as the ringer needs it: its number in `Alarms`, its sound, and the schedule moment it
// rings for.
struct RingingBell {
    RingingBell() = default;
    RingingBell(std::int32_t bellNumber, SndRec bellSound, std::string bellName = {})
        : number(bellNumber)
        , sound(std::move(bellSound))
        , name(std::move(bellName)) {}

    std::int32_t number = 0; // 0: a sound that is no stored bell
    SndRec sound;
    std::string name;     // for the log line of a bell that does not sound
    TDateTime moment = 0; // 0 for a bell played on request
    // Played on the dedicated output whatever the settings choose (a bell rung by hand there).
    bool onDedicatedOutput = false;
    // The stored bell whose zones it rings in when it has no name (a bell rung by hand).
    std::string zonesOf;
    // Rings in every zone (an emergency tone).
    bool everyZone = false;
};

// Hears what the ringer shows while a bell sounds. Calls come on the ringer's thread, never from
// inside a listener registration.
class RingerListener {
public:
    virtual ~RingerListener() = default;
    // The stop control: shown while a rung bell is active, enabled while it can stop the sound.
    virtual void stopControlChanged(bool shown, bool enabled) = 0;
    // The line beside the stop control.
    virtual void captionChanged(const std::string& caption) = 0;
    // A failure the user is shown beside the log line (a missing sound file).
    virtual void problemShown(const std::string& text) = 0;
};

// Rings bells. The bell trigger hands every due bell here; windows only listen.
class BellRinger {
public:
    virtual ~BellRinger() = default;
    // The bell falls due at `moment`, a few seconds from now: load its sound so that, rung on the
    // moment, its first sample is heard on the moment. Changes nothing that can be seen.
    virtual void prepare(const RingingBell& bell, TDateTime moment) = 0;
    // Shows the stop control and plays the bell's sound. Failures are logged, never thrown.
    virtual void ring(const RingingBell& bell) = 0;
    // Stops the active bell.
    virtual void stop() = 0;
    // A rung bell is active (the stop control shows); the status line then waits.
    virtual bool bellActive() const = 0;
    // `listener` must outlive the ringer or be removed first.
    virtual void addListener(RingerListener& listener) = 0;
    virtual void removeListener(RingerListener& listener) = 0;
};

} // namespace tintora
