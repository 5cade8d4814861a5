// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program finds the HTML user guide that ships with it.
#pragma once

#include <string>

namespace tintora {

// The guide's contents page: <executable folder>/../share/doc/tintora/html/index.html. The build
// tree lays out bin/ and share/ as an install does, so both find their own copy.
std::string userGuidePath(const std::string& executablePath);

} // namespace tintora
