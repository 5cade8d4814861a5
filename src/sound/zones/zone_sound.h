// SPDX-License-Identifier: GPL-3.0-or-later
// A bell's decoded sound in a zone stream's own sample format.
#pragma once

#include "sound/engine/decoded_sound.h"

#include <memory>
#include <string>
#include <variant>

namespace tintora::sound::zones {

// Resamples (libsamplerate) and remixes the sound to `rate` and `channels` (1 or 2): the stream
// carries raw PCM in its own format only. Mono is spread to both sides, more channels than two
// keep their first two. The converted sound, or why it cannot be made.
std::variant<std::shared_ptr<const DecodedSound>, std::string>
convertForZone(const DecodedSound& sound, int rate, int channels);

} // namespace tintora::sound::zones
