// SPDX-License-Identifier: GPL-3.0-or-later
// The Holidays/Exceptions dialog without widgets: a working copy put into force by commit()
#pragma once

#include "core/bell_store.h"
#include "core/messages.h"
#include "core/records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tintora {

// The Holidays/Exceptions dialog without widgets: a working copy gExWork of gExList that the
// exception wizard and Delete change, put into force only by commit().
class HolidaysListModel {
public:
    // Copies gExList into gExWork and selects the first line when there is one.
    explicit HolidaysListModel(const ExList& gExList);

    std::vector<std::string> lines() const;
    // 0-based line that is selected, -1 for none.
    int selectedRow() const { return selectedRow_; }
    bool editEnabled() const { return editEnabled_; }
    bool deleteEnabled() const { return deleteEnabled_; }
    // True once the wizard or Delete has changed gExWork.
    bool hasUnsavedEdits() const { return edited_; }

    // Hand-over to the exception wizard.
    std::int32_t CurException = 0;
    bool NewException = false;

    // A click on line `row` (0-based).
    void selectRow(int row);
    // "Add Exception": the wizard is to append.
    void beginAdd();
    // "Edit Exception": the wizard is to change the selected entry; false with none selected.
    bool beginEdit();
    // The wizard finished and changed gExWork: refill, first line selected.
    void wizardFinished();
    // "Delete Exception": the selected entry leaves gExWork, later ones move up.
    void deleteSelected();
    // OK: gExWork replaces gExList in the bell store (beside what other programs changed in the
    // list meanwhile), which writes the file and tells the windows.
    void commit(BellStore& bells, Messages& messages) const;

    ExList& work() { return gExWork_; }
    // gExList as it was when the dialog opened: what the working copy is an edit of.
    const ExList& base() const { return base_; }

private:
    void selectFirstOrDisable();

    ExList base_;
    ExList gExWork_;
    int selectedRow_ = -1;
    bool editEnabled_ = false;
    bool deleteEnabled_ = false;
    bool edited_ = false;
};

} // namespace tintora
