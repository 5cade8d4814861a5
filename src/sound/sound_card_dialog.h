// SPDX-License-Identifier: GPL-3.0-or-later
// The "Set Sound Card" dialog: dedicated card on or off and which card
#pragma once

#include "sound/sound_devices.h"
#include "sound/sound_settings.h"

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace tintora::sound {

// Saves the sound settings changed by the dialog (the settings store's SaveSettings).
using SaveSoundSettings = std::function<void(const SoundSettings&)>;

// "Ring in": this computer always, and the zones of network speakers every bell rings in besides
// its own. No zones: the choice is not shown. OK hands the ticked zones to `save` first.
struct RingInChoice {
    std::vector<std::string> zones;
    std::vector<std::string> everyBell;
    std::function<void(const std::vector<std::string>& chosen)> save;
};

// The "Set Sound Card" dialog: the dedicated card on or off and which card.
class SoundCardDialog : public QDialog {
    Q_OBJECT
public:
    // `mainWindow` places the dialog (may be null: then it is not moved); `devices` are listed
    // in their order; `settings` are the values shown; OK hands the changed values to `save`.
    SoundCardDialog(QWidget* mainWindow, const std::vector<SoundDeviceEntry>& devices,
                    const SoundSettings& settings, SaveSoundSettings save,
                    RingInChoice ringIn = {});

private:
    void fill(const std::vector<SoundDeviceEntry>& devices);
    void enableDeviceList();
    void storeChoice();
    QWidget* ringInGroup();

    SoundSettings settings_;
    SaveSoundSettings save_;
    QLabel* info_ = nullptr;
    QCheckBox* dedicated_ = nullptr;
    QComboBox* devices_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    RingInChoice ringIn_;
    std::vector<QCheckBox*> zoneBoxes_;
};

// The "Sound Card Options..." command: shows the dialog modally over `mainWindow`.
void chooseSoundCard(QWidget* mainWindow, const std::vector<SoundDeviceEntry>& devices,
                     const SoundSettings& settings, SaveSoundSettings save,
                     RingInChoice ringIn = {});

} // namespace tintora::sound
