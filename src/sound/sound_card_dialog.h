// SPDX-License-Identifier: GPL-3.0-or-later
// The "Set Sound Card" dialog: dedicated card on or off and which card
#pragma once

#include "sound/sound_devices.h"
#include "sound/sound_settings.h"

#include <QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace tintora::sound {

// Saves the sound settings changed by the dialog (the settings store's SaveSettings).
using SaveSoundSettings = std::function<void(const SoundSettings&)>;

// The "Set Sound Card" dialog: the dedicated card on or off and which card.
class SoundCardDialog : public QDialog {
    Q_OBJECT
public:
    // `mainWindow` places the dialog (may be null: then it is not moved); `devices` are listed
    // in their order; `settings` are the values shown; OK hands the changed values to `save`.
    SoundCardDialog(QWidget* mainWindow, const std::vector<SoundDeviceEntry>& devices,
                    const SoundSettings& settings, SaveSoundSettings save);

private:
    void fill(const std::vector<SoundDeviceEntry>& devices);
    void enableDeviceList();
    void storeChoice();

    SoundSettings settings_;
    SaveSoundSettings save_;
    QLabel* info_ = nullptr;
    QCheckBox* dedicated_ = nullptr;
    QComboBox* devices_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// The "Sound Card Options..." command: shows the dialog modally over `mainWindow`.
void chooseSoundCard(QWidget* mainWindow, const std::vector<SoundDeviceEntry>& devices,
                     const SoundSettings& settings, SaveSoundSettings save);

} // namespace tintora::sound
