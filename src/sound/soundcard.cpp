/*
 * Shows a modal dialog for choosing whether a dedicated sound card is used and which one, starting
 * from a copy of the given settings. The constructor builds and wires the widgets and then calls
 * FormCreate, which places the dialog over the main window and fills the device list. OK copies
 * the widget values back into that copy and hands it to the save callback. Cancel or closing the
 * window leaves the caller's settings untouched.
 */
#include "sound/soundcard.h"

#include "sound/dialog_placement.h"
#include "sound/sound_devices.h"
#include "ui/named_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tintora::sound {

// The settings are copied into settings_, so the caller's object is never changed; only save_ sees
// the edited values.
TfrmSoundCard::TfrmSoundCard(QWidget* mainWindow, const SoundSettings& settings,
                             SaveSoundSettings save)
    : QDialog(mainWindow)
    , settings_(settings)
    , save_(std::move(save)) {
    setObjectName(QStringLiteral("frmSoundCard"));
    setWindowTitle(QStringLiteral("Set Sound Card"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    lblInfo_ = named(new QLabel(QStringLiteral(
                         "Tintora supports the use of multiple sound cards.  This allows the "
                         "computer to play sounds locally for normal use to the default card and "
                         "to a dedicated card for Tintora.")),
                     "lblInfo", QStringLiteral("About dedicated sound cards"));
    lblInfo_->setWordWrap(true);
    lblInfo_->setMinimumWidth(360);
    chkDedicated_ = named(new QCheckBox(QStringLiteral("Use a dedicated sound card")),
                          "chkDedicated", QStringLiteral("Use a dedicated sound card"));
    cbDevices_ = named(new QComboBox, "cbDevices", QStringLiteral("Dedicated sound card"));
    cbDevices_->setEditable(false);
    cbDevices_->setEnabled(false);
    BitBtn2_ = named(new QPushButton(QStringLiteral("OK")), "BitBtn2", QStringLiteral("OK"));
    BitBtn1_ =
        named(new QPushButton(QStringLiteral("Cancel")), "BitBtn1", QStringLiteral("Cancel"));
    BitBtn2_->setDefault(true);

    auto* devices = new QHBoxLayout;
    devices->addSpacing(20);
    devices->addWidget(cbDevices_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn2_);
    buttons->addWidget(BitBtn1_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo_);
    layout->addWidget(chkDedicated_);
    layout->addLayout(devices);
    layout->addStretch(1);
    layout->addLayout(buttons);
    // Runs after every widget is in the layout, so the fixed size fits all of them, including the
    // label's 360-pixel minimum width.
    setFixedSize(sizeHint());

    // QCheckBox::clicked fires only on user action, not on setChecked, so FormCreate has to call
    // the handler itself.
    connect(chkDedicated_, &QCheckBox::clicked, this, [this] { chkDedicatedClick(); });
    connect(BitBtn2_, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn1_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // Called last, so width() and height() already hold the fixed size used to centre the dialog.
    FormCreate(mainWindow);
}

void TfrmSoundCard::FormCreate(QWidget* mainWindow) {
    if (mainWindow != nullptr) {
        const QRect main = mainWindow->geometry();
        const QSize screen = mainWindow->screen()->geometry().size();
        const DialogPosition pos =
            placeOverMainWindow({main.left(), main.top(), main.width(), main.height()}, width(),
                                height(), screen.width(), screen.height());
        move(pos.left, pos.top);
    }

    chkDedicated_->setChecked(settings_.DedicatedSound);
    // setChecked does not emit clicked, so this call is what enables or disables the combo box to
    // match the stored setting.
    chkDedicatedClick();
    ListSoundDevices();
    int selected = -1; // a combo box selects its first entry by itself; the rule decides here
    for (const TNewACAudioDevice& device : SoundDevices) {
        cbDevices_->addItem(QString::fromStdString(device.sounddevicename));
        // A stored name picks the entry with that name; if two devices share the name, the later
        // one wins.
        if (!settings_.SoundDeviceName.empty() &&
            settings_.SoundDeviceName == device.sounddevicename) {
            selected = cbDevices_->count() - 1;
        }
    }
    // The index is used only when no name is stored; a stored name that no device has leaves
    // nothing selected. Example: empty name, SoundDevice 2, three devices gives index 2.
    if (settings_.SoundDeviceName.empty() && settings_.SoundDevice >= 0 &&
        settings_.SoundDevice < cbDevices_->count()) {
        selected = settings_.SoundDevice;
    }
    cbDevices_->setCurrentIndex(selected);
}

void TfrmSoundCard::chkDedicatedClick() {
    cbDevices_->setEnabled(chkDedicated_->isChecked());
}

void TfrmSoundCard::BitBtn2Click() {
    settings_.DedicatedSound = chkDedicated_->isChecked();
    const int selected = cbDevices_->currentIndex();
    settings_.SoundDevice = selected + 1;
    // With nothing selected, currentIndex is -1 and the saved name is empty.
    settings_.SoundDeviceName = selected >= 0 ? cbDevices_->currentText().toStdString() : "";
    // An empty callback is allowed; OK then just closes the dialog.
    if (save_) {
        save_(settings_);
    }
    accept();
}

void TfrmSoundCard::BitBtn1Click() {
    // Discards the edited copy; save_ is not called.
    reject();
}

void SoundCardOptions1Click(QWidget* mainWindow, const SoundSettings& settings,
                            SaveSoundSettings save) {
    // exec blocks until the dialog closes; the save callback runs inside it when OK is pressed.
    TfrmSoundCard dialog(mainWindow, settings, std::move(save));
    dialog.exec();
}

} // namespace tintora::sound
