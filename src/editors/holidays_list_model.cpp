// SPDX-License-Identifier: GPL-3.0-or-later
// The Holidays/Exceptions dialog without widgets: working copy, selection, delete, commit
#include "holidays_list_model.h"

#include "exception_list_lines.h"

#include <cstddef>

namespace tintora {

// Entries are 1-based: ExEntry gets ExCnt + 1 slots, and slot 0 is left as a default ExRec. For
// example, ExCnt 3 gives 4 slots, with the entries at 1..3. base_ keeps the list as it was on
// opening, so that commit() can hand the store both the base and the edit.
HolidaysListModel::HolidaysListModel(const ExList& gExList)
    : base_(gExList) {
    const ExList& source = gExList;
    ExList& work = gExWork_;
    work.ExCnt = source.ExCnt;
    work.ExEntry.assign(static_cast<std::size_t>(source.ExCnt) + 1, ExRec{});
    // The copy also stops at the source vector's size. If ExCnt claims more entries than are
    // stored, the extra slots stay default ExRec.
    for (std::int32_t n = 1;
         n <= source.ExCnt && static_cast<std::size_t>(n) < source.ExEntry.size(); ++n) {
        work.ExEntry[static_cast<std::size_t>(n)] = source.ExEntry[static_cast<std::size_t>(n)];
    }
    if (work.ExCnt > 0) {
        selectedRow_ = 0;
        editEnabled_ = deleteEnabled_ = true;
    }
}

std::vector<std::string> HolidaysListModel::lines() const {
    return ExceptionListLines(gExWork_);
}

void HolidaysListModel::selectRow(int row) {
    // Rows are 0-based. A row outside 0..ExCnt-1 is ignored and the previous selection stays.
    if (row < 0 || row >= gExWork_.ExCnt) {
        return;
    }
    selectedRow_ = row;
    // The wizard counts from 1, so row 2 hands over entry 3.
    CurException = row + 1;
    editEnabled_ = true;
}

void HolidaysListModel::beginAdd() {
    NewException = true;
}

bool HolidaysListModel::beginEdit() {
    // With nothing selected, NewException and CurException keep whatever they held.
    if (selectedRow_ < 0) {
        return false;
    }
    NewException = false;
    CurException = selectedRow_ + 1;
    return true;
}

void HolidaysListModel::wizardFinished() {
    edited_ = true;
    selectFirstOrDisable();
}

void HolidaysListModel::deleteSelected() {
    ExList& work = gExWork_;
    if (selectedRow_ < 0 || selectedRow_ >= work.ExCnt) {
        return;
    }
    // Row r lives in slot r + 1. Erasing it moves every later entry up by one slot.
    const auto first = work.ExEntry.begin() + selectedRow_ + 1;
    work.ExEntry.erase(first);
    --work.ExCnt;
    // This keeps the vector at exactly ExCnt + 1 slots, whatever its size was before.
    work.ExEntry.resize(static_cast<std::size_t>(work.ExCnt) + 1);
    edited_ = true;
    selectFirstOrDisable();
}

void HolidaysListModel::selectFirstOrDisable() {
    if (gExWork_.ExCnt > 0) {
        selectedRow_ = 0;
        CurException = 1;
        editEnabled_ = deleteEnabled_ = true;
    } else {
        // With -1 selected, beginEdit() returns false and deleteSelected() does nothing until the
        // wizard adds an entry.
        selectedRow_ = -1;
        editEnabled_ = deleteEnabled_ = false;
    }
}

void HolidaysListModel::commit(BellStore& bells, Messages& messages) const {
    bells.replaceExceptions(base_, gExWork_, messages);
}

} // namespace tintora
