#pragma once

#include "core/log_sink.h"
#include "sound/sound_settings.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace tintora::sound {

// Saves the sound settings changed by the dialog (the settings store's SaveSettings).
using SaveSoundSettings = std::function<void(const SoundSettings&)>;

// The "Set Sound Card" dialog: the dedicated card on or off and which card.
class TfrmSoundCard : public QDialog {
    Q_OBJECT
public:
    // `mainWindow` places the dialog (may be null: then it is not moved); `settings` are the
    // values shown; OK hands the changed values to `save`.
    TfrmSoundCard(QWidget* mainWindow, const SoundSettings& settings, SaveSoundSettings save);

    void chkDedicatedClick();
    void BitBtn2Click(); // OK
    void BitBtn1Click(); // Cancel

private:
    void FormCreate(QWidget* mainWindow);

    SoundSettings settings_;
    SaveSoundSettings save_;
    QLabel* lblInfo_ = nullptr;
    QCheckBox* chkDedicated_ = nullptr;
    QComboBox* cbDevices_ = nullptr;
    QPushButton* BitBtn2_ = nullptr;
    QPushButton* BitBtn1_ = nullptr;
};

// The "Sound Card Options..." command: shows the dialog modally over `mainWindow`.
void SoundCardOptions1Click(QWidget* mainWindow, const SoundSettings& settings,
                            SaveSoundSettings save);

} // namespace tintora::sound
