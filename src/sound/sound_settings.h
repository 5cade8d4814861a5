// SPDX-License-Identifier: GPL-3.0-or-later
// The sound settings the player and the "Set Sound Card" dialog read
#pragma once

#include <cstdint>
#include <string>

namespace tintora::sound {

// The sound settings the player and the "Set Sound Card" dialog read, as the settings store holds
// them in memory. Kept apart from the store so that this library does not depend on it.
struct SoundSettings {
    bool DedicatedSound = false;
    std::string SoundDeviceName;  // display name of the dedicated device; primary choice
    std::int32_t SoundDevice = 0; // device number, used only when no name is stored
};

} // namespace tintora::sound
