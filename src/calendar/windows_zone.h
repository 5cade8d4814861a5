// SPDX-License-Identifier: GPL-3.0-or-later
// The IANA time zone that an Outlook or Exchange zone name stands for, from ICU's data.
#pragma once

#include <string>
#include <string_view>

namespace tintora {

// The IANA zone of a Windows zone ID ("W. Europe Standard Time") or of a Windows display name
// ("(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna"); empty when neither is known.
std::string IanaZoneOfWindowsName(std::string_view name);

} // namespace tintora
