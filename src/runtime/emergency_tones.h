// SPDX-License-Identifier: GPL-3.0-or-later
// The emergency tones: their names, how long each sounds, and the file each plays.
#pragma once

#include "core/bell_ringer.h"

#include <optional>
#include <span>
#include <string>

namespace tintora {

struct EmergencyTone {
    const char* kind;  // "lockdown", as it is asked for and logged
    int repeatSeconds; // how long it sounds; 0: until stopped
};

// lockdown and evacuation sound until stopped; all-clear for 15 s.
std::span<const EmergencyTone> emergencyTones();
const EmergencyTone* findEmergencyTone(const std::string& kind);

// The file a tone plays: the school's own recording, when <settingsDir>/emergency/KIND.wav (or
// .mp3) is there, or the one installed with the program, <executable folder>/../share/tintora/
// emergency/KIND.wav.
std::string emergencyToneFile(const EmergencyTone& tone, const std::string& settingsDir,
                              const std::string& executableDir);

// The tone as a bell for the player: repeated for its time, or until stopped.
RingingBell emergencyToneBell(const EmergencyTone& tone, const std::string& file);

} // namespace tintora
