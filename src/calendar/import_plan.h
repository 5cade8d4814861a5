// SPDX-License-Identifier: GPL-3.0-or-later
// What importing a calendar changes, worked out before anything is changed, and its application.
#pragma once

#include "calendar_reader.h"
#include "core/clock.h"
#include "core/records.h"
#include "import_record.h"

#include <functional>
#include <string>
#include <vector>

namespace tintora {

enum class ImportChange { Added, Replaced, Unchanged, Removed };

// What happens to the exceptions of one event.
struct EventChange {
    ImportChange kind = ImportChange::Added;
    std::string uid;
    std::vector<ExRec> before; // in the list now: Replaced, Unchanged, Removed
    std::vector<ExRec> after;  // as imported: Added, Replaced, Unchanged
};

// A bell of the schedule that the imported exceptions keep from ringing.
struct SilencedBell {
    TDateTime moment = 0;
    std::string name;
};

struct ImportPlan {
    std::string calendarName;
    int eventCount = 0;
    ImportWindow window;
    std::vector<EventChange> changes; // Added, Replaced, Unchanged, Removed, each by date
    std::vector<SilencedBell> silenced;
    std::vector<std::string> skipped; // events of the calendar left out, with line and reason
    std::vector<std::string> notes;
    ExList exceptions;   // the global list after the import
    ImportRecord record; // the record to keep with it

    // False when the list would stay as it is.
    bool changesAnything() const;
};

// Works out the import of `calendar` into the global list of `tables`, given what earlier
// imports brought in. A calendar is the one imported before when it shares an event UID with it,
// or its name. Its earlier exceptions are replaced in their places, new ones go to the end, and
// those whose events are gone are removed. The bells it silences are those of the schedule
// (built on a copy of the tables at the clock's moment) that the new list covers.
ImportPlan PlanImport(const BellTables& tables, const CalendarContents& calendar,
                      const ImportRecord& record, const Clock& clock);

// A plan for importing a calendar file into the bell file at `bellFilePath` whose tables are
// `tables`, taking the events of the coming `years` years; or what stops it, as a sentence.
struct ImportPreparation {
    std::string problem;
    ImportPlan plan;
    std::string recordPath; // where ApplyImport keeps the record
};
ImportPreparation PrepareImport(const std::string& calendarPath, const std::string& bellFilePath,
                                const BellTables& tables, const Clock& clock, int years);

// The plan as lines of text for the user, in the program's date and time formats.
std::vector<std::string> PlanSummary(const ImportPlan& plan);

// Puts a plan into force: first the record, written atomically and naming the exceptions of both
// the old and the new list so that no failure leaves an imported exception unaccounted for; then
// the one change of the global list, by `replaceExceptions` (which writes the bell file and
// reports success). Returns an empty text, or what failed.
std::string ApplyImport(const ImportPlan& plan, const std::string& recordPath,
                        const std::function<bool(const ExList&)>& replaceExceptions);

} // namespace tintora
