// SPDX-License-Identifier: GPL-3.0-or-later
// The one rule of what may sound: emergency tone, bell rung by hand, scheduled bell, Test Bell.
#pragma once

#include "core/bell_ringer.h"
#include "core/log_sink.h"
#include "sound/bell_player.h"

#include <optional>
#include <string>

namespace tintora {

// What sounds, highest first in priority order.
enum class SoundKind { Emergency, RingNow, Scheduled, TestBell };

// Stands between every request for sound and the player. A higher kind pre-empts a lower one;
// a lower one asked for while a higher one sounds is refused (ring now, Test Bell: the reason is
// returned) or, for a scheduled bell, logged as missed and not sounded. An emergency lasts until
// Stop or another emergency tone, or until its set time has run out, whether or not its sound
// plays: while it lasts, no scheduled bell starts.
class PriorityRinger final : public BellRinger, private RingerListener {
public:
    PriorityRinger(sound::BellPlayer& player, LogSink& log);
    ~PriorityRinger() override;
    PriorityRinger(const PriorityRinger&) = delete;
    PriorityRinger& operator=(const PriorityRinger&) = delete;

    // BellRinger, for the trigger's scheduled bells and the stop control.
    void prepare(const RingingBell& bell, TDateTime moment) override;
    void ring(const RingingBell& bell) override;
    // The stop control: ends what sounds, an emergency tone too.
    void stop() override;
    bool bellActive() const override { return player_.bellActive(); }
    void addListener(RingerListener& listener) override { player_.addListener(listener); }
    void removeListener(RingerListener& listener) override { player_.removeListener(listener); }

    // Each returns an empty string, or why the request is refused. `by` names who asked, for the
    // log.
    std::string ringNow(const RingingBell& bell, const std::string& by);
    std::string testBell(const RingingBell& bell);
    // `kind` names the tone in the log ("lockdown"); its bell repeats for its set time (0: until
    // stopped).
    void startEmergency(const std::string& kind, const RingingBell& tone, const std::string& by);
    // Ends whatever sounds and any emergency.
    void stopAll(const std::string& by);

    std::optional<SoundKind> sounding() const;
    // The emergency that lasts, if any ("lockdown").
    const std::optional<std::string>& emergency() const { return emergency_; }
    // What sounds, in words for a status ("the emergency tone lockdown"); empty when silent.
    std::string soundingText() const;

private:
    void stopControlChanged(bool shown, bool enabled) override;
    void captionChanged(const std::string&) override {}
    void problemShown(const std::string&) override {}
    void endEmergency(const std::string& how);

    sound::BellPlayer& player_;
    LogSink& log_;
    std::optional<SoundKind> started_; // the kind started last
    std::string startedName_;
    std::optional<std::string> emergency_;
    bool emergencyTimed_ = false;
};

} // namespace tintora
