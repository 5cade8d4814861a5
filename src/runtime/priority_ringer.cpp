// SPDX-License-Identifier: GPL-3.0-or-later
// The priority rule between emergency tones, bells rung by hand, scheduled bells and Test Bell.
#include "runtime/priority_ringer.h"

#include "core/overdue_bells.h"

namespace tintora {

namespace {

std::string soundName(const RingingBell& bell) {
    // A bell without a name is shown by its sound file, as for a file rung by hand.
    return bell.name.empty() ? bell.sound.wavfile : bell.name;
}

} // namespace

PriorityRinger::PriorityRinger(sound::BellPlayer& player, LogSink& log)
    : player_(player)
    , log_(log) {
    // As a listener it receives the player's stopControlChanged, which ends timed emergency tones;
    // the destructor removes it again.
    player_.addListener(*this);
}

PriorityRinger::~PriorityRinger() {
    player_.removeListener(*this);
}

std::optional<SoundKind> PriorityRinger::sounding() const {
    if (emergency_) {
        return SoundKind::Emergency;
    }
    // started_ stays set after the sound ends, so its kind counts only while the player is still
    // busy.
    if (started_ && (player_.bellActive() || player_.state() != sound::PlayerState::Idle)) {
        return started_;
    }
    return std::nullopt;
}

std::string PriorityRinger::soundingText() const {
    const std::optional<SoundKind> kind = sounding();
    if (!kind) {
        return {};
    }
    switch (*kind) {
    case SoundKind::Emergency:
        return "the emergency tone " + *emergency_;
    case SoundKind::RingNow:
        return "a bell rung by hand: " + startedName_;
    case SoundKind::Scheduled:
        return "the bell " + startedName_;
    case SoundKind::TestBell:
        return "Test Bell: " + startedName_;
    }
    return {};
}

void PriorityRinger::prepare(const RingingBell& bell, TDateTime moment) {
    const std::optional<SoundKind> now = sounding();
    // Preparing goes ahead unless an emergency tone or a bell rung by hand sounds, that is when
    // the sounding kind compares above RingNow.
    if (!now || *now > SoundKind::RingNow) {
        player_.prepare(bell, moment);
    }
}

void PriorityRinger::ring(const RingingBell& bell) {
    const std::optional<SoundKind> now = sounding();
    // A scheduled bell never cuts an emergency tone or a bell rung by hand; it is only logged as
    // missed. It does take over from another scheduled bell or from Test Bell.
    if (now == SoundKind::Emergency) {
        log_.WriteLog(MissedBellLine(bell.name, "emergency tone sounding"));
        return;
    }
    if (now == SoundKind::RingNow) {
        log_.WriteLog(MissedBellLine(bell.name, "a bell rung by hand is sounding"));
        return;
    }
    started_ = SoundKind::Scheduled;
    startedName_ = soundName(bell);
    player_.ring(bell);
}

void PriorityRinger::stop() {
    stopAll("the stop control");
}

std::string PriorityRinger::ringNow(const RingingBell& bell, const std::string& by) {
    // A bell rung by hand overrides scheduled bells and Test Bell, but never an emergency tone.
    if (emergency_) {
        return "The emergency tone " + *emergency_ +
               " is sounding: only Stop or another emergency tone ends it";
    }
    log_.WriteLog("Bell rung by hand by " + by + ": " + soundName(bell));
    started_ = SoundKind::RingNow;
    startedName_ = soundName(bell);
    player_.ring(bell);
    return {};
}

std::string PriorityRinger::testBell(const RingingBell& bell) {
    const std::optional<SoundKind> now = sounding();
    // Test Bell yields to every other kind, a scheduled bell included; a new Test Bell replaces a
    // running one.
    if (now && *now < SoundKind::TestBell) {
        return "Test Bell waits until " + soundingText() + " has ended";
    }
    started_ = SoundKind::TestBell;
    startedName_ = soundName(bell);
    player_.testBell(bell);
    return {};
}

void PriorityRinger::startEmergency(const std::string& kind, const RingingBell& tone,
                                    const std::string& by) {
    log_.WriteLog("Emergency tone " + kind + " started by " + by);
    // What sounded is cut first, so that the tone's own end is not taken for it.
    emergency_.reset();
    // A new tone replaces a running one without endEmergency, so no end line is logged for the old
    // tone.
    if (player_.bellActive() || player_.state() != sound::PlayerState::Idle) {
        player_.stop();
    }
    emergency_ = kind;
    // Only a RepeatM tone with a positive time is timed: all-clear with 15 s is, lockdown with 0
    // is not, so only the former ends by itself.
    emergencyTimed_ = tone.sound.wavtype == SndTypes::RepeatM && tone.sound.reptimes > 0;
    started_ = SoundKind::Emergency;
    startedName_ = kind;
    player_.ring(tone);
}

void PriorityRinger::stopAll(const std::string& by) {
    // The emergency is ended first so the log names who stopped it; then the player is silenced,
    // whatever was sounding.
    if (emergency_) {
        endEmergency("stopped by " + by);
    }
    if (player_.bellActive() || player_.state() != sound::PlayerState::Idle) {
        player_.stop();
    }
}

void PriorityRinger::endEmergency(const std::string& how) {
    log_.WriteLog("Emergency tone " + *emergency_ + " " + how);
    emergency_.reset();
}

// A tone with a set time ends the emergency when its time has run out. One that sounds until
// stopped lasts even when its sound fails: the bells stay silent until someone ends it.
void PriorityRinger::stopControlChanged(bool shown, bool) {
    // An untimed tone stays in emergency_, so sounding() keeps reporting Emergency and scheduled
    // bells are refused until stopAll or a new tone.
    if (!shown && emergency_ && emergencyTimed_) {
        endEmergency("ended after its set time");
    }
}

} // namespace tintora
