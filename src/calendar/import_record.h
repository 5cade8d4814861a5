// SPDX-License-Identifier: GPL-3.0-or-later
// The record of what calendar imports brought into the exception list, kept beside the bell file.
#pragma once

#include "core/records.h"

#include <string>
#include <string_view>
#include <vector>

namespace tintora {

// An exception as text: its name, its time of day and its dates. The exception list holds no
// identities, so an imported exception is found again by this text; one the user has edited
// since no longer matches and stays the user's own.
std::string ExceptionKey(const ExRec& ex);

struct RecordedException {
    std::string uid; // of the event that brought it
    std::string key; // ExceptionKey of the exception
    friend bool operator==(const RecordedException&, const RecordedException&) = default;
};

// One imported calendar: its name (X-WR-CALNAME), the UIDs of its events when last imported and
// the exceptions it put into the list.
struct RecordedCalendar {
    std::string name;
    std::vector<std::string> uids;
    std::vector<RecordedException> exceptions;
};

struct ImportRecord {
    std::vector<RecordedCalendar> calendars;
};

// The bell file's path + ".calendars".
std::string ImportRecordPath(const std::string& bellFilePath);

struct ImportRecordReading {
    std::string problem; // empty when read; otherwise names the line
    ImportRecord record;
};
// A missing file is an empty record.
ImportRecordReading ReadImportRecord(const std::string& path);
ImportRecordReading ParseImportRecord(std::string_view text);

std::string ImportRecordText(const ImportRecord& record);
// Replaces the file atomically; 0 or the errno of the failure.
int WriteImportRecord(const std::string& path, const ImportRecord& record);

} // namespace tintora
