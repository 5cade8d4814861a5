#pragma once

#include "sound/audio_interfaces.h"
#include "sound/system_sound.h"

#include <memory>

namespace tintora::sound {

// The Qt Multimedia implementation of the player's audio interfaces: QMediaPlayer + QAudioOutput
// for the media player and the dedicated output, QSoundEffect for the looping waveform sound,
// QTimer for the timers. Needs a Qt application object, created after the process has set
// QT_MEDIA_BACKEND=gstreamer (see pinGStreamerBackend()).
std::unique_ptr<AudioBackend> createQtAudioBackend();

} // namespace tintora::sound
