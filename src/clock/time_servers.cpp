// SPDX-License-Identifier: GPL-3.0-or-later
// The public NTP Pool servers offered in the time server list
#include "time_servers.h"

namespace tintora::clock {

const std::vector<std::string>& timeServers() {
    // The NTP Pool's global and continental zones: volunteer servers, picked near the user by
    // DNS, so no single operator carries every installation. Only 2.pool.ntp.org also has IPv6.
    static const std::vector<std::string> servers = {
        "pool.ntp.org",
        "0.pool.ntp.org",
        "1.pool.ntp.org",
        "2.pool.ntp.org",
        "3.pool.ntp.org",
        "europe.pool.ntp.org",
        "north-america.pool.ntp.org",
        "asia.pool.ntp.org",
    };
    return servers;
}

} // namespace tintora::clock
