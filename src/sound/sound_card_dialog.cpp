// SPDX-License-Identifier: GPL-3.0-or-later
// The "Set Sound Card" dialog: dedicated card on or off and which card
#include "sound/sound_card_dialog.h"

#include "ui/dialog_placement.h"
#include "ui/named_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tintora::sound {

// The settings are held as a copy that OK edits and hands to save_; ringIn_ decides whether a zone
// group is shown.
SoundCardDialog::SoundCardDialog(QWidget* mainWindow, const std::vector<SoundDeviceEntry>& devices,
                                 const SoundSettings& settings, SaveSoundSettings save,
                                 RingInChoice ringIn)
    : QDialog(mainWindow)
    , settings_(settings)
    , save_(std::move(save))
    , ringIn_(std::move(ringIn)) {
    setObjectName(QStringLiteral("frmSoundCard"));
    setWindowTitle(QStringLiteral("Set Sound Card"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    info_ = named(new QLabel(QStringLiteral(
                      "Tintora supports the use of multiple sound cards.  This allows the "
                      "computer to play sounds locally for normal use to the default card and "
                      "to a dedicated card for Tintora.")),
                  "lblInfo", QStringLiteral("About dedicated sound cards"));
    info_->setWordWrap(true);
    info_->setMinimumWidth(360);
    dedicated_ = named(new QCheckBox(QStringLiteral("Use a dedicated sound card")), "chkDedicated",
                       QStringLiteral("Use a dedicated sound card"));
    devices_ = named(new QComboBox, "cbDevices", QStringLiteral("Dedicated sound card"));
    devices_->setEditable(false);
    devices_->setEnabled(false);
    ok_ = named(new QPushButton(QStringLiteral("OK")), "BitBtn2", QStringLiteral("OK"));
    cancel_ = named(new QPushButton(QStringLiteral("Cancel")), "BitBtn1", QStringLiteral("Cancel"));
    ok_->setDefault(true);

    auto* deviceRow = new QHBoxLayout;
    deviceRow->addSpacing(20);
    deviceRow->addWidget(devices_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info_);
    layout->addWidget(dedicated_);
    layout->addLayout(deviceRow);
    // Without zones the group is left out, zoneBoxes_ stays empty and storeChoice() skips the
    // ring-in save.
    if (!ringIn_.zones.empty()) {
        layout->addWidget(ringInGroup());
    }
    layout->addStretch(1);
    layout->addLayout(buttons);
    // The size is fixed only after every row is laid out, so it grows with the number of zones but
    // cannot be changed by the user.
    setFixedSize(sizeHint());

    // clicked fires only on user action, not on setChecked(), which is why fill() calls
    // enableDeviceList() itself.
    connect(dedicated_, &QCheckBox::clicked, this, [this] { enableDeviceList(); });
    connect(ok_, &QPushButton::clicked, this, [this] { storeChoice(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    placeDialogOver(this, mainWindow, overMainWindow);
    // Runs last, once every widget it touches exists.
    fill(devices);
}

QWidget* SoundCardDialog::ringInGroup() {
    auto* group =
        named(new QGroupBox(QStringLiteral("Ring in")), "grpRingIn", QStringLiteral("Ring in"));
    auto* rows = new QVBoxLayout(group);
    // This computer always rings, on the default or the dedicated card as chosen above.
    auto* here = named(new QCheckBox(QStringLiteral("This computer")), "chkRingHere",
                       QStringLiteral("This computer"));
    // Always ticked and disabled; storeChoice() never reads it.
    here->setChecked(true);
    here->setEnabled(false);
    rows->addWidget(here);
    rows->addWidget(new QLabel(QStringLiteral("and every bell in these zones:")));
    for (const std::string& zone : ringIn_.zones) {
        const QString name = QString::fromStdString(zone);
        auto* box = new QCheckBox(name);
        // The box's text is the zone name, and storeChoice() reads that text back as the zone to
        // save.
        box->setObjectName(QStringLiteral("chkZone") + name);
        box->setAccessibleName(QStringLiteral("Ring every bell in zone ") + name);
        // Zones already in everyBell start ticked.
        box->setChecked(std::find(ringIn_.everyBell.begin(), ringIn_.everyBell.end(), zone) !=
                        ringIn_.everyBell.end());
        rows->addWidget(box);
        zoneBoxes_.push_back(box);
    }
    return group;
}

void SoundCardDialog::fill(const std::vector<SoundDeviceEntry>& devices) {
    dedicated_->setChecked(settings_.DedicatedSound);
    enableDeviceList();
    int selected = -1; // a combo box selects its first entry by itself; the rule decides here
    for (const SoundDeviceEntry& device : devices) {
        devices_->addItem(QString::fromStdString(device.sounddevicename));
        // A stored name is matched exactly against the display names; if several match, the last
        // one wins.
        if (!settings_.SoundDeviceName.empty() &&
            settings_.SoundDeviceName == device.sounddevicename) {
            selected = devices_->count() - 1;
        }
    }
    // The number is used only when no name is stored and only if it is a valid index, e.g. 2 with
    // three entries selects the third.
    if (settings_.SoundDeviceName.empty() && settings_.SoundDevice >= 0 &&
        settings_.SoundDevice < devices_->count()) {
        selected = settings_.SoundDevice;
    }
    // -1 leaves nothing selected, as when the stored name is no longer listed.
    devices_->setCurrentIndex(selected);
}

void SoundCardDialog::enableDeviceList() {
    devices_->setEnabled(dedicated_->isChecked());
}

// The list's choice is stored also when the box is unticked.
void SoundCardDialog::storeChoice() {
    settings_.DedicatedSound = dedicated_->isChecked();
    const int selected = devices_->currentIndex();
    // Stores the index plus one: the first entry saves 1, no selection saves 0.
    settings_.SoundDevice = selected + 1;
    // With nothing selected the name is stored empty.
    settings_.SoundDeviceName = selected >= 0 ? devices_->currentText().toStdString() : "";
    // The ticked zones go out in list order, before the settings are saved, and only when zones
    // were shown and a callback was given.
    if (!zoneBoxes_.empty() && ringIn_.save) {
        std::vector<std::string> chosen;
        for (const QCheckBox* box : zoneBoxes_) {
            if (box->isChecked()) {
                chosen.push_back(box->text().toStdString());
            }
        }
        ringIn_.save(chosen);
    }
    if (save_) {
        save_(settings_);
    }
    // The dialog closes only after both callbacks have returned.
    accept();
}

void chooseSoundCard(QWidget* mainWindow, const std::vector<SoundDeviceEntry>& devices,
                     const SoundSettings& settings, SaveSoundSettings save, RingInChoice ringIn) {
    // exec() blocks until OK, Cancel or close; results leave only through the callbacks.
    SoundCardDialog dialog(mainWindow, devices, settings, std::move(save), std::move(ringIn));
    dialog.exec();
}

} // namespace tintora::sound
