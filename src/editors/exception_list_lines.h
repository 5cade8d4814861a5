// SPDX-License-Identifier: GPL-3.0-or-later
// The Holidays/Exceptions list's lines and the default name of each exception kind
#pragma once

#include "core/records.h"

#include <string>
#include <vector>

namespace tintora {

// "Daily", "Selected Dates" or "Weekly": what an entry is called when it has no name, and the
// name the exception wizard proposes for a kind.
std::string ExceptionKindName(ExTypes kind);

// One line of the Holidays/Exceptions list: "n: name", the kind name standing in for an empty
// name.
std::string ExceptionListLine(std::int32_t n, const ExRec& entry);

// The lines for entries 1..ExCnt.
std::vector<std::string> ExceptionListLines(const ExList& list);

} // namespace tintora
