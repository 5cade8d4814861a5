// SPDX-License-Identifier: GPL-3.0-or-later
// The date list of the bell wizard's "Selected dates" page, ascending and without repeats
#pragma once

#include "core/clock.h"
#include "core/messages.h"
#include "core/tdatetime.h"

#include <string>
#include <utility>
#include <vector>

namespace tintora {

// The date list of the bell wizard's "Selected dates" page: texts in the program's short date
// format, ascending, without repeats.
class BellDateList {
public:
    BellDateList(const Clock& clock, Messages& messages);

    // "Add Date" with the day chosen on the calendar. A day before today is refused with a
    // warning; a day already listed is not added again. True when the list changed.
    bool addDay(TDateTime day);
    // "Remove Date"; an index outside the list (no entry selected) does nothing.
    void remove(int index);
    // A pick on the calendar: the same day picked twice within 0.432 seconds adds it as "Add
    // Date" does. True when the list changed.
    bool pickDay(TDateTime day);

    // Loading a bell puts its dates in as they are stored, past days too.
    void assign(std::vector<std::string> texts) { texts_ = std::move(texts); }
    const std::vector<std::string>& texts() const { return texts_; }

private:
    const Clock& clock_;
    Messages& messages_;
    std::vector<std::string> texts_;
    TDateTime pcal2lastdate_ = 0;
    TDateTime pcal2seltime_ = 0;
};

} // namespace tintora
