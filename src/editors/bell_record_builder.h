#pragma once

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
BellWizardPages LoadBellForWizard(BellTables& tables, TDateTime today);

// Finish: writes the pages into Alarms[CurAlarm], over the edited bell or into a new empty slot
// after the last bell (then AlarmCount grows by one). Fields of other kinds keep their values.
void StoreBell(BellTables& tables, const BellWizardPages& pages, const BellWizardFlow& flow);

} // namespace tintora
