// SPDX-License-Identifier: GPL-3.0-or-later
// Clearing away the temporary files that interrupted atomic writes left behind.
#pragma once

#include <chrono>
#include <string>

namespace tintora {

// Removes from `folder` (not below it) the regular files named like this program's own
// temporary files (".tintora-" and six letters or digits) that were last written more than
// `maxAge` ago; a younger one may belong to a write under way. Nothing else is touched and every
// failure is ignored. Returns how many were removed.
int removeStaleTemporaries(const std::string& folder,
                           std::chrono::seconds maxAge = std::chrono::hours(1));

} // namespace tintora
