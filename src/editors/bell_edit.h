// SPDX-License-Identifier: GPL-3.0-or-later
// What the bell wizard is opened for: add, edit or duplicate, and which bell.
#pragma once

#include <cstdint>

namespace tintora {

// The main window sets all three before each opening of the bell wizard.
struct BellEdit {
    std::int32_t CurAlarm = 1; // the bell edited or copied, or the slot a new bell fills
    bool NewAlarm = false;
    bool DupAlarm = false;
};

} // namespace tintora
