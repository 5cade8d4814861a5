// SPDX-License-Identifier: GPL-3.0-or-later
// The zones as outputs of the bell player: which zones a bell rings in, and what is logged.
#include "sound/zones/zone_outputs.h"

#include "core/overdue_bells.h"
#include "sound/zones/zone_choices.h"
#include "sound/zones/zone_feed.h"

#include <QTimer>
#include <algorithm>
#include <filesystem>

namespace tintora::sound::zones {
namespace {

using Clock = std::chrono::steady_clock;
// A prepared bell not rung this long after its moment was not wanted: its zones fall silent.
constexpr std::chrono::milliseconds UnclaimedLimit{1000};

// The name a bell is looked up by in the zone choices file: its own name, or its zonesOf text when
// it has none.
std::string zoneBellName(const RingingBell& bell) {
    return bell.name.empty() ? bell.zonesOf : bell.name;
}

// The name a missed line gives: the bell's, or its sound file's for a sound rung by hand.
std::string missedName(const RingingBell& bell) {
    return !bell.name.empty() ? bell.name
                              : std::filesystem::path(bell.sound.wavfile).filename().string();
}

// Rounded up so a timer never fires before `when`; a moment already past gives 0, and the upper
// bound of 2^30 ms keeps the result within an int for QTimer. For example, 1.2 ms ahead gives 2.
int millisUntil(Clock::time_point when) {
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now()).count();
    return static_cast<int>(std::clamp<std::int64_t>(ms, 0, std::int64_t{1} << 30));
}

} // namespace

ZoneOutputs::ZoneOutputs(LogSink& log)
    : log_(log) {}

// The feeds end first: until then their threads may post to the context.
ZoneOutputs::~ZoneOutputs() {
    feeds_.clear();
}

void ZoneOutputs::apply(const std::string& zonesText, const std::vector<std::string>& everyBell,
                        const std::string& bellFilePath, bool active) {
    choicesPath_ = ZoneChoicesPath(bellFilePath);
    everyBell_ = everyBell;
    const ZoneListReading reading = ParseZones(zonesText);
    // Problems are logged only when the list differs from the one logged last, so applying the
    // same text again stays quiet; an empty list replaces the stored one, so a problem that comes
    // back is logged again.
    if (reading.problems != loggedProblems_) {
        for (const std::string& problem : reading.problems) {
            log_.WriteLog(problem);
        }
        loggedProblems_ = reading.problems;
    }
    // While inactive the zone list is empty, so the erase below drops every feed and the loop
    // after it makes none.
    zones_ = active ? reading.zones : std::vector<Zone>{};
    // A feed is dropped when its zone is gone or its settings no longer compare equal; the loop
    // below then makes a new feed for a changed zone, which connects from scratch.
    std::erase_if(feeds_, [this](const auto& entry) {
        const Zone* zone = FindZone(zones_, entry.first);
        return !zone || !(*zone == entry.second->zone());
    });
    for (const Zone& zone : zones_) {
        if (feeds_.count(zone.name) == 0) {
            feeds_[zone.name] = std::make_unique<ZoneFeed>(
                zone, [this, name = zone.name](bool reachable, const std::string& reason) {
                    QMetaObject::invokeMethod(
                        &context_,
                        [this, name, reachable, reason] { stateChanged(name, reachable, reason); },
                        Qt::QueuedConnection);
                });
        }
    }
}

void ZoneOutputs::stateChanged(const std::string& zone, bool reachable, const std::string& reason) {
    // A queued change can arrive after apply has removed that zone's feed; it is ignored then.
    if (feeds_.count(zone) == 0) {
        return;
    }
    // operator[] inserts false for a zone not seen before, so the first reachable report says
    // bells ring in it and later ones say "again"; every unreachable report is logged, the first
    // one included.
    const bool before = everReachable_[zone];
    if (reachable) {
        log_.WriteLog(before ? "Zone " + zone + " is reachable again"
                             : "Zone " + zone + " is reachable: bells ring in it");
        everReachable_[zone] = true;
    } else {
        log_.WriteLog("Zone " + zone + " unreachable (" + reason + ")");
    }
}

std::vector<ZoneFeed*> ZoneOutputs::zonesFor(const RingingBell& bell,
                                             std::vector<std::string>& missed) {
    std::vector<ZoneFeed*> chosen;
    // A bell for every zone takes each feed and ignores the choices file, so it never leaves a
    // "not set up" line.
    if (bell.everyZone) {
        for (const auto& [name, feed] : feeds_) {
            chosen.push_back(feed.get());
        }
        return chosen;
    }
    const std::string name = zoneBellName(bell);
    // With no name to look up, or no bell file to find the choices beside, the bell rings in no
    // zone and nothing is missed.
    if (name.empty() || choicesPath_.empty()) {
        return chosen;
    }
    // Read for every bell, so edits to the choices file count from the next bell without a new
    // apply; damage is logged each time it is read.
    const ZoneChoicesReading choices = ReadZoneChoices(choicesPath_);
    for (const std::string& problem : choices.problems) {
        log_.WriteLog("The bell zones file " + choicesPath_ + " is damaged, " + problem);
    }
    // The every-bell zones come first, then the bell's own, with duplicates dropped, so a zone
    // named in both gets one placement.
    std::vector<std::string> names = everyBell_;
    for (const std::string& zone : ZonesOfBell(choices.bells, name)) {
        if (std::find(names.begin(), names.end(), zone) == names.end()) {
            names.push_back(zone);
        }
    }
    for (const std::string& zone : names) {
        const auto found = feeds_.find(zone);
        if (found != feeds_.end()) {
            chosen.push_back(found->second.get());
        } else if (!FindZone(zones_, zone)) {
            missed.push_back(MissedBellLine(missedName(bell), "zone " + zone + " is not set up"));
        }
    }
    return chosen;
}

std::vector<std::string> ZoneOutputs::place(const RingingBell& bell, PlayLength length,
                                            Clock::time_point moment) {
    std::vector<std::string> missed;
    const std::vector<ZoneFeed*> chosen = zonesFor(bell, missed);
    if (chosen.empty()) {
        return missed;
    }
    // Decoded once per bell and only after zones were chosen; a decoding failure becomes the
    // missed reason of every chosen zone.
    const DecodeResult decoded = decodeSoundFile(bell.sound.wavfile);
    for (ZoneFeed* feed : chosen) {
        std::string why;
        if (const auto* failure = std::get_if<std::string>(&decoded)) {
            why = *failure;
        } else {
            // play answers empty when the sound was placed, otherwise why it was not.
            why =
                feed->play(*std::get<std::shared_ptr<const DecodedSound>>(decoded), moment, length);
        }
        if (!why.empty()) {
            missed.push_back(MissedBellLine(missedName(bell), "zone " + feed->zone().name +
                                                                  " unreachable (" + why + ")"));
        }
    }
    return missed;
}

void ZoneOutputs::prepare(const RingingBell& bell, PlayLength length, StartMoment moment) {
    // A new preparation always drops the old one; without a moment nothing is placed now, and ring
    // places the sound at its own time instead.
    prepared_.reset();
    if (!moment || feeds_.empty()) {
        return;
    }
    // The generation lets the timer below tell whether its preparation is still the current one;
    // after a later prepare, a ring or a stop it finds another generation or none and does
    // nothing.
    const unsigned generation = ++generation_;
    // The sound is placed now for its moment; the missed lines are kept and logged only when ring
    // claims the preparation.
    prepared_ =
        Prepared{zoneBellName(bell), bell.sound.wavfile, place(bell, length, *moment), generation};
    // For example, a moment 5 s ahead sets the timer to 6000 ms; if no ring has claimed the
    // preparation by then, every zone falls silent.
    QTimer::singleShot(millisUntil(*moment + UnclaimedLimit), &context_, [this, generation] {
        if (prepared_ && prepared_->generation == generation) {
            prepared_.reset();
            stop();
        }
    });
}

void ZoneOutputs::ring(const RingingBell& bell, PlayLength length) {
    std::vector<std::string> missed;
    // A ring claims the preparation only for the same bell name and sound file and not for an
    // every-zone bell; its sound is already placed, so nothing is placed again. Otherwise the
    // sound is placed for now, as soon as each feed's buffer allows.
    if (prepared_ && prepared_->bell == zoneBellName(bell) &&
        prepared_->file == bell.sound.wavfile && !bell.everyZone) {
        missed = std::move(prepared_->missed);
    } else if (!feeds_.empty()) {
        missed = place(bell, length, Clock::now());
    }
    // Reset in every case so the pending unclaimed timer finds nothing and does not silence the
    // bell just rung.
    prepared_.reset();
    for (const std::string& line : missed) {
        log_.WriteLog(line);
    }
}

void ZoneOutputs::stop() {
    // Dropping the preparation also turns its pending timer into a no-op.
    prepared_.reset();
    for (const auto& [name, feed] : feeds_) {
        feed->stop();
    }
}

std::vector<std::pair<std::string, std::string>> ZoneOutputs::unreachable() const {
    std::vector<std::pair<std::string, std::string>> result;
    for (const auto& [name, feed] : feeds_) {
        const std::string why = feed->unreachableReason();
        if (!why.empty()) {
            result.emplace_back(name, why);
        }
    }
    return result;
}

} // namespace tintora::sound::zones
