// SPDX-License-Identifier: GPL-3.0-or-later
// What the web page asks of the process that rings: ring now, stop, emergency tones, who rings.
#pragma once

#include <string>
#include <vector>

namespace tintora::web {

// The service gives the control interface's own methods; tests give a recorder. `by` names who
// asked, for the log: "Web: NAME (ADDRESS)".
class WebControl {
public:
    virtual ~WebControl() = default;
    // Empty, or why it is refused.
    virtual std::string ringNow(const std::string& bellOrFile, const std::string& by) = 0;
    virtual std::string startEmergency(const std::string& kind, const std::string& by) = 0;
    virtual void stop(const std::string& by) = 0;
    // Who rings the bells, as a sentence.
    virtual std::string ringer() const = 0;
    // The zones of network speakers that cannot be reached, each "NAME: why".
    virtual std::vector<std::string> unreachableZones() const = 0;
};

} // namespace tintora::web
