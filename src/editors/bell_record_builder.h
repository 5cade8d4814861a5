// SPDX-License-Identifier: GPL-3.0-or-later
// Between bell records and the bell wizard's pages: new, edit and duplicate, and list appenders
#pragma once

#include "bell_edit.h"
#include "bell_wizard_flow.h"
#include "bell_wizard_pages.h"
#include "core/records.h"

#include <cstdint>

namespace tintora {

// The list appenders: count + 1, the list grows to count + 1 elements, the number goes last.
void AddWeekday(TimeRec& tm, std::int32_t weekday);
void AddMonthDay(TimeRec& tm, std::int32_t day);
void AddMWeekday(TimeRec& tm, std::int32_t weekday);
void AddMWeek(TimeRec& tm, std::int32_t week);

// The pages of an added bell: start today, end date today plus 2 days, all else as the pages'
// defaults.
BellWizardPages NewBellPages(TDateTime today);

// The pages loaded from an existing bell for Edit (withName) or Duplicate (name left empty).
// Dates of a listed-date bell are kept as stored, past ones too.
BellWizardPages LoadBellPages(const AlRec& bell, TDateTime today, bool withName);

// Loads Alarms[CurAlarm] for Edit or Duplicate; a duplicate then becomes a new bell: NewAlarm
// true and CurAlarm = AlarmCount + 1.
BellWizardPages LoadBellForWizard(const BellTables& tables, BellEdit& edit, TDateTime today);

// Finish: the bell the pages describe, to be stored as bell CurAlarm: the edited bell with the
// pages written over it (fields of other kinds keep their values), or for a new bell an empty
// record, switched on, with CurAlarm := AlarmCount + 1.
AlRec StoredBell(const BellTables& tables, BellEdit& edit, const BellWizardPages& pages,
                 const BellWizardFlow& flow);

} // namespace tintora
