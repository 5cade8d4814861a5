// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own date, time and number settings, read from the system locale.
#pragma once

#include "core/formats.h"

#include <QLocale>

namespace tintora {

// The user's own date, time and number settings, as the fixed program formats need them.
UserLocaleFormats userLocaleFormats(const QLocale& locale);

} // namespace tintora
