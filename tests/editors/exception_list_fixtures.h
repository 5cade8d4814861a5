// SPDX-License-Identifier: GPL-3.0-or-later
// Fixtures for the exception tests: named exceptions and lists held from index 1
#pragma once

#include "core/records.h"

#include <string>
#include <utility>
#include <vector>

namespace tintora::test {

inline ExRec namedException(ExTypes kind, std::string name) {
    ExRec e;
    e.ExType = kind;
    e.ExName = std::move(name);
    return e;
}

// A list holding the entries from index 1, as the program keeps it.
inline ExList exceptionListOf(std::vector<ExRec> entries) {
    ExList list;
    list.ExCnt = static_cast<std::int32_t>(entries.size());
    list.ExEntry.push_back(ExRec{});
    list.ExEntry.insert(list.ExEntry.end(), entries.begin(), entries.end());
    return list;
}

} // namespace tintora::test
