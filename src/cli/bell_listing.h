// SPDX-License-Identifier: GPL-3.0-or-later
// Bells and exceptions as `bell list` and `exception list` print them, in the options that make
// them.
#pragma once

#include "core/records.h"

#include <cstdint>
#include <string>

namespace tintora::cli {

// "NUMBER<TAB>on|off<TAB>NAME<TAB>WHEN<TAB>SOUND<TAB>REPEAT": WHEN is the options of `bell add`
// that say when the bell rings, REPEAT the value of its --repeat ("once" or seconds).
std::string bellLine(std::int32_t number, const AlRec& bell);

// "NUMBER<TAB>NAME<TAB>WHEN": WHEN is the options of `exception add` that say what it keeps
// from ringing; the kind's name stands in for an empty name, as in the Holidays/Exceptions list.
std::string exceptionLine(std::int32_t number, const ExRec& entry);

} // namespace tintora::cli
