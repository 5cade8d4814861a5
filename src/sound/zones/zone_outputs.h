// SPDX-License-Identifier: GPL-3.0-or-later
// The zones as outputs of the bell player: a feed per zone, each bell in the zones chosen for it.
#pragma once

#include "core/log_sink.h"
#include "sound/extra_outputs.h"
#include "sound/zones/zone.h"

#include <QObject>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tintora::sound::zones {

class ZoneFeed;

// Rings bells in zones of network speakers beside this computer's device: a scheduled or hand-rung
// bell in the zones the side file beside the bell file chooses for it (read afresh for each
// bell), an emergency tone in every zone. A zone that cannot be reached is logged when that
// happens and when it is back, and each bell it misses leaves a missed-event line; the bell still
// rings everywhere else. Lives on the player's (Qt) thread; the feeds run on threads of their own.
class ZoneOutputs final : public ExtraOutputs {
public:
    explicit ZoneOutputs(LogSink& log);
    ~ZoneOutputs() override;

    // The zones (the settings' text) and the bell file they belong to. Inactive (another program
    // rings) no zone is fed; feeds of zones that changed start afresh. Problems are logged.
    // `everyBell` names the zones every bell rings in besides its own.
    void apply(const std::string& zonesText, const std::vector<std::string>& everyBell,
               const std::string& bellFilePath, bool active);

    void prepare(const RingingBell& bell, PlayLength length, StartMoment moment) override;
    void ring(const RingingBell& bell, PlayLength length) override;
    void stop() override;

    // Each zone that cannot be reached now, with why.
    std::vector<std::pair<std::string, std::string>> unreachable() const;

private:
    struct Prepared {
        std::string bell;
        std::string file;
        std::vector<std::string> missed; // the lines its ring logs
        unsigned generation = 0;
    };

    // The zones a bell rings in, and a line for each zone it names that is not set up.
    std::vector<ZoneFeed*> zonesFor(const RingingBell& bell, std::vector<std::string>& missed);
    std::vector<std::string> place(const RingingBell& bell, PlayLength length,
                                   std::chrono::steady_clock::time_point moment);
    void stateChanged(const std::string& zone, bool reachable, const std::string& reason);

    LogSink& log_;
    std::string choicesPath_;
    std::vector<Zone> zones_;
    std::vector<std::string> everyBell_;
    std::map<std::string, std::unique_ptr<ZoneFeed>> feeds_;
    std::map<std::string, bool> everReachable_;
    std::vector<std::string> loggedProblems_;
    std::optional<Prepared> prepared_;
    unsigned generation_ = 0;
    QObject context_;
};

} // namespace tintora::sound::zones
