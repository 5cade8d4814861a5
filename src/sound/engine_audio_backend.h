// SPDX-License-Identifier: GPL-3.0-or-later
// The player's audio interfaces on the sound engine: every path decodes its file into memory and
// plays it through one kind of output stream.
#pragma once

#include "sound/audio_backend.h"
#include "sound/system_sound.h"

#include <memory>

namespace tintora::sound {

// Needs a Qt application object (timers and reports go through its event loop). The device list
// is the sound server's own list of outputs.
std::unique_ptr<AudioBackend> createEngineAudioBackend();

} // namespace tintora::sound
