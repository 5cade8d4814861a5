// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the bell file at start-up: create, read, keep a damaged original, upgrade.
#pragma once

#include "messages.h"
#include "records.h"

#include <string>

namespace tintora {

struct OpenedBellFile {
    bool created = false; // there was no bell file; an empty one was written
    bool read = true;     // false: the file is there but could not be read; the tables are empty
    std::string problem;  // for the log: the file was not read cleanly, and where its copy is
};

// Reads an existing bell file into empty tables (ReadBellFile's result). A file read with
// warnings, or not at all although it is there, is first kept as a copy (path.bad, path.bad.2,
// ...) since the next change rewrites it; `problem` then says so, for the log.
int ReadBellFileKeepingDamaged(const std::string& path, BellTables& tables, Messages& messages,
                               std::string& problem);

// Fills empty tables from the bell file. A missing file is created with no bells; a file that
// cannot be read leaves the tables empty and the file as it is; a file read with warnings, or not
// at all, is first kept as a copy (path.bad, path.bad.2, ...) since the next change rewrites it;
// a file older than version 1.0 is rewritten at once in the current format.
OpenedBellFile OpenBellFile(const std::string& path, BellTables& tables, Messages& messages);

} // namespace tintora
