// SPDX-License-Identifier: GPL-3.0-or-later
// Which emergency tones there are and where each one's sound is found.
#include "runtime/emergency_tones.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tintora {

namespace {

namespace fs = std::filesystem;

// A repeatSeconds of 0 means the tone sounds until stopped; emergencyTones lists them in this
// order.
constexpr EmergencyTone Tones[] = {{"lockdown", 0}, {"evacuation", 0}, {"all-clear", 15}};

} // namespace

std::span<const EmergencyTone> emergencyTones() {
    return Tones;
}

const EmergencyTone* findEmergencyTone(const std::string& kind) {
    const auto found = std::find_if(std::begin(Tones), std::end(Tones),
                                    [&](const EmergencyTone& tone) { return kind == tone.kind; });
    // The match is exact, so "Lockdown" gives nullptr just like an unknown name.
    return found == std::end(Tones) ? nullptr : found;
}

std::string emergencyToneFile(const EmergencyTone& tone, const std::string& settingsDir,
                              const std::string& executableDir) {
    std::error_code ec;
    // .wav is tried before .mp3, so with both present the .wav plays; a failed check counts as the
    // file being absent.
    for (const char* extension : {".wav", ".mp3"}) {
        const fs::path own =
            fs::path(settingsDir) / "emergency" / (tone.kind + std::string(extension));
        if (fs::is_regular_file(own, ec)) {
            return own.string();
        }
    }
    // The installed file is returned without checking that it exists; e.g. executableDir /usr/bin
    // gives /usr/share/tintora/emergency/lockdown.wav once normalised.
    return (fs::path(executableDir) / ".." / "share" / "tintora" / "emergency" /
            (tone.kind + std::string(".wav")))
        .lexically_normal()
        .string();
}

RingingBell emergencyToneBell(const EmergencyTone& tone, const std::string& file) {
    RingingBell bell;
    bell.sound.wavfile = file;
    bell.sound.wavtype = SndTypes::RepeatM;
    // RepeatM with the tone's seconds: 15 for all-clear, 0 for lockdown and evacuation.
    bell.sound.reptimes = tone.repeatSeconds;
    bell.everyZone = true;
    return bell;
}

} // namespace tintora
