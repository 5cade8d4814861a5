// SPDX-License-Identifier: GPL-3.0-or-later
// The zones of network speakers as tintora-cli reads, changes and checks them.
#pragma once

#include "sound/zones/server_status.h"
#include "sound/zones/zone.h"

#include <string>
#include <vector>

namespace tintora::cli {

// The zones from the user's settings (the window's and the service's store); lines left out are
// reported on stderr, once, under the command's name.
std::vector<sound::zones::Zone> readZoneSettings(const std::string& command);
// Stores the zones; the service and the window take them up when they see the change. Empty, or
// why they could not be stored.
std::string storeZoneSettings(const std::vector<sound::zones::Zone>& zones);

// Asks each zone's server about its stream, in the zones' order.
std::vector<sound::zones::StreamReport> checkZones(const std::vector<sound::zones::Zone>& zones);

} // namespace tintora::cli
