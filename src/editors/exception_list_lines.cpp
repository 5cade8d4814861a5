// SPDX-License-Identifier: GPL-3.0-or-later
// The Holidays/Exceptions list's lines and the default name of each exception kind
#include "exception_list_lines.h"

#include <cstddef>

namespace tintora {

// Covers the three ExTypes values; any other value falls through to an empty string.
std::string ExceptionKindName(ExTypes kind) {
    switch (kind) {
    case ExTypes::xDaily:
        return "Daily";
    case ExTypes::xSelect:
        return "Selected Dates";
    case ExTypes::xWeekly:
        return "Weekly";
    }
    return {};
}

// Uses the stored name when there is one and the kind name otherwise. Example: entry 3, a Weekly
// entry with no name, gives "3: Weekly".
std::string ExceptionListLine(std::int32_t n, const ExRec& entry) {
    const std::string& shown =
        entry.ExName.empty() ? ExceptionKindName(entry.ExType) : entry.ExName;
    return std::to_string(n) + ": " + shown;
}

// Entries are numbered from 1, so slot 0 of ExEntry is never listed. The loop stops at ExCnt or at
// the end of ExEntry, whichever comes first, so a count larger than the vector yields fewer lines.
std::vector<std::string> ExceptionListLines(const ExList& list) {
    std::vector<std::string> lines;
    for (std::int32_t n = 1; n <= list.ExCnt && static_cast<std::size_t>(n) < list.ExEntry.size();
         ++n) {
        lines.push_back(ExceptionListLine(n, list.ExEntry[static_cast<std::size_t>(n)]));
    }
    return lines;
}

} // namespace tintora
