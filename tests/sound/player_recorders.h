// SPDX-License-Identifier: GPL-3.0-or-later
// What the player shows, recorded as plain values, and bells to hand it.
#pragma once

#include "core/bell_ringer.h"
#include "core/records.h"

#include <string>

namespace tintora::test {

// What a window shows of the player, as plain values.
class RecordingDisplay final : public RingerListener {
public:
    void stopControlChanged(bool s, bool e) override {
        visible = s;
        enabled = e;
    }
    void captionChanged(const std::string& c) override { caption = c; }
    void problemShown(const std::string& t) override { status = t; }

    // The stop control is hidden (its caption moves back to the left edge).
    bool ended() const { return !visible; }

    bool visible = false;
    bool enabled = false;
    std::string caption;
    std::string status;
};

inline SndRec bellSound(const std::string& file, SndTypes type = SndTypes::Once, int reptimes = 0) {
    SndRec sound;
    sound.wavfile = file;
    sound.wavtype = type;
    sound.reptimes = reptimes;
    return sound;
}

} // namespace tintora::test
