// SPDX-License-Identifier: GPL-3.0-or-later
// The exception an audio output failure throws, carrying the message the player logs
#pragma once

#include <stdexcept>

namespace tintora::sound {

// A failure of an audio output; what() is the message the player logs.
class SoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tintora::sound
