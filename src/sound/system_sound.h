// SPDX-License-Identifier: GPL-3.0-or-later
// The bell player on this computer's sound server, for start-up code that needs nothing more.
#pragma once

#include "core/log_sink.h"
#include "sound/bell_player.h"

#include <memory>

namespace tintora::sound {

// A player on the sound server's outputs; needs the application object. `log` must outlive it.
std::unique_ptr<BellPlayer> createSystemBellPlayer(LogSink& log);

} // namespace tintora::sound
