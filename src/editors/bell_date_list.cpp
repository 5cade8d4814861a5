// SPDX-License-Identifier: GPL-3.0-or-later
// The bell wizard's selected-dates list: adding, removing and double-click picks
#include "bell_date_list.h"

#include "core/formats.h"

namespace tintora {

namespace {

const std::string PastDayMessage = "Warning: Selected date is before the present date";
// 0.432 seconds as a fraction of a day.
constexpr TDateTime DoublePickSpan = 0.000005;

} // namespace

BellDateList::BellDateList(const Clock& clock, Messages& messages)
    : clock_(clock)
    , messages_(messages) {}

// Only the date is compared, so today is accepted. The walk keeps the list ascending: it stops at
// an equal text, inserts before the first listed date that is later, and passes over texts
// strToDate cannot read.
bool BellDateList::addDay(TDateTime day) {
    const TDateTime chosen = dateOf(day);
    if (chosen < dateOf(clock_.now())) {
        messages_.warning(PastDayMessage);
        return false;
    }
    const std::string text = dateToStr(chosen);
    for (auto entry = texts_.begin(); entry != texts_.end(); ++entry) {
        if (*entry == text) {
            return false;
        }
        auto listed = strToDate(*entry);
        if (listed && *listed > chosen) {
            texts_.insert(entry, text);
            return true;
        }
    }
    texts_.push_back(text);
    return true;
}

// Index -1, as given when nothing is selected, falls outside and does nothing.
void BellDateList::remove(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < texts_.size()) {
        texts_.erase(texts_.begin() + index);
    }
}

// Every pick records its day and time, even one that adds nothing, so only two picks of the same
// day in quick succession add it. A third quick pick adds nothing more, because addDay refuses the
// repeated text.
bool BellDateList::pickDay(TDateTime day) {
    const TDateTime now = clock_.now();
    const bool doublePick = dateOf(day) == pcal2lastdate_ && now - pcal2seltime_ < DoublePickSpan;
    pcal2lastdate_ = dateOf(day);
    pcal2seltime_ = now;
    return doublePick && addDay(day);
}

} // namespace tintora
