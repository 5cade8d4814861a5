// SPDX-License-Identifier: GPL-3.0-or-later
// Outputs beyond this computer's sound devices that the bell player rings on as well.
#pragma once

#include "core/bell_ringer.h"
#include "sound/audio_backend.h"

namespace tintora::sound {

// Outputs beyond this computer's devices (zones of network speakers). The player calls them on its
// own thread beside its local path; they log their own failures and never throw.
class ExtraOutputs {
public:
    virtual ~ExtraOutputs() = default;
    // The bell falls due at `moment` (none: unknown): its sound is placed ahead where it rings.
    virtual void prepare(const RingingBell& bell, PlayLength length, StartMoment moment) = 0;
    // The bell rings now: on its prepared moment when it was prepared, otherwise at once.
    virtual void ring(const RingingBell& bell, PlayLength length) = 0;
    virtual void stop() = 0;
};

} // namespace tintora::sound
