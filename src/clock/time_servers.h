// SPDX-License-Identifier: GPL-3.0-or-later
// The entries of the time server list
#pragma once

#include <string>
#include <vector>

namespace tintora::clock {

// The entries of the server list: public SNTP servers. Users may type any other.
const std::vector<std::string>& timeServers();

} // namespace tintora::clock
