#include "holidays_list_model.h"

#include "core/bell_file.h"
#include "core/schedule_builder.h"
#include "exception_list_lines.h"

#include <cstddef>

namespace tintora {

HolidaysListModel::HolidaysListModel(BellTables& tables)
    : tables_(tables) {
    const ExList& source = tables_.gExList;
    ExList& work = tables_.gExWork;
    work.ExCnt = source.ExCnt;
    work.ExEntry.assign(static_cast<std::size_t>(source.ExCnt) + 1, ExRec{});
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
    return ExceptionListLines(tables_.gExWork);
}

void HolidaysListModel::selectRow(int row) {
    if (row < 0 || row >= tables_.gExWork.ExCnt) {
        return;
    }
    selectedRow_ = row;
    CurException = row + 1;
    editEnabled_ = true;
}

void HolidaysListModel::beginAdd() {
    NewException = true;
}

bool HolidaysListModel::beginEdit() {
    if (selectedRow_ < 0) {
        return false;
    }
    NewException = false;
    CurException = selectedRow_ + 1;
    return true;
}

void HolidaysListModel::wizardFinished() {
    selectFirstOrDisable();
}

void HolidaysListModel::deleteSelected() {
    ExList& work = tables_.gExWork;
    if (selectedRow_ < 0 || selectedRow_ >= work.ExCnt) {
        return;
    }
    const auto first = work.ExEntry.begin() + selectedRow_ + 1;
    work.ExEntry.erase(first);
    --work.ExCnt;
    work.ExEntry.resize(static_cast<std::size_t>(work.ExCnt) + 1);
    selectFirstOrDisable();
}

void HolidaysListModel::selectFirstOrDisable() {
    if (tables_.gExWork.ExCnt > 0) {
        selectedRow_ = 0;
        CurException = 1;
        editEnabled_ = deleteEnabled_ = true;
    } else {
        selectedRow_ = -1;
        editEnabled_ = deleteEnabled_ = false;
    }
}

void HolidaysListModel::commit(const Clock& clock, Messages& messages, const Refills& refills) {
    tables_.gExList = tables_.gExWork;
    BuildSchedule(tables_, clock);
    WriteBellFile(tables_.BellFilePath, tables_, messages);
    if (refills.LoadEvents) {
        refills.LoadEvents();
    }
    if (refills.LoadList) {
        refills.LoadList();
    }
}

} // namespace tintora
