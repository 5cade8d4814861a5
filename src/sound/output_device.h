// SPDX-License-Identifier: GPL-3.0-or-later
// One output of the sound server as the audio backend lists it.
#pragma once

#include <string>

namespace tintora::sound {

struct OutputDevice {
    std::string id;          // stable between listings (the sound server's sink name)
    std::string description; // what the user is shown
};

// The identifier that names the system's default output, following it as it changes.
inline const char* const DefaultOutputId = "default";

} // namespace tintora::sound
