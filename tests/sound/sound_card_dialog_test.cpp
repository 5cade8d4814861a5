// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the "Set Sound Card" dialog: texts, preselection, enabling and what OK stores
#include "sound/engine_audio_backend.h"
#include "sound/sound_card_dialog.h"
#include "sound/sound_devices.h"
#include "ui/dialog_placement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace tintora::sound {
namespace {

// The fixture shows a 500 by 400 main window at (100, 50) for placement checks, and lists devices
// through the engine backend, so the tests expect that environment's four entries.
class SoundCardDialogTest : public ::testing::Test {
protected:
    SoundCardDialogTest() {
        mainWindow.setGeometry(100, 50, 500, 400);
        mainWindow.show();
    }

    // Builds the dialog from the current settings with a callback that copies what it stores into
    // saved, finds the controls by object name and shows the dialog; each call replaces the
    // control pointers.
    std::unique_ptr<SoundCardDialog> open() {
        auto dialog =
            std::make_unique<SoundCardDialog>(&mainWindow, listSoundDevices(*backend), settings,
                                              [this](const SoundSettings& s) { saved = s; });
        chk = dialog->findChild<QCheckBox*>("chkDedicated");
        devices = dialog->findChild<QComboBox*>("cbDevices");
        ok = dialog->findChild<QPushButton*>("BitBtn2");
        cancel = dialog->findChild<QPushButton*>("BitBtn1");
        EXPECT_TRUE(chk && devices && ok && cancel);
        dialog->show();
        return dialog;
    }

    // Returns -1 when no entry has that text.
    int indexOf(const std::string& name) const {
        return devices->findText(QString::fromStdString(name));
    }

    std::unique_ptr<AudioBackend> backend = createEngineAudioBackend();
    QWidget mainWindow;
    SoundSettings settings;
    // Stays empty until the save callback runs, so an empty value means nothing was stored.
    std::optional<SoundSettings> saved;
    QCheckBox* chk = nullptr;
    QComboBox* devices = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

TEST_F(SoundCardDialogTest, ShowsItsTextsListsTheCardsAndPlacesItselfOverTheMainWindow) {
    const auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), "Set Sound Card");
    EXPECT_EQ(dialog->findChild<QLabel*>("lblInfo")->text(),
              "Tintora supports the use of multiple sound cards.  This allows the computer to "
              "play sounds locally for normal use to the default card and to a dedicated card "
              "for Tintora.");
    EXPECT_EQ(chk->text(), "Use a dedicated sound card");
    EXPECT_FALSE(devices->isEditable());
    // Index 0 is the primary driver and three cards follow; the two Bell Speakers entries differ
    // only after the "---".
    EXPECT_EQ(devices->count(), 4);
    EXPECT_EQ(devices->itemText(0), "Primary Sound Driver");
    EXPECT_GE(indexOf("Bell Speakers---bell_a"), 1);
    EXPECT_GE(indexOf("Bell Speakers---bell_b"), 1);
    EXPECT_GE(indexOf("Office Speakers"), 1);
    // Each control must have an accessible name; a failure message names the object that lacks
    // one.
    for (QWidget* w : std::initializer_list<QWidget*>{chk, devices, ok, cancel}) {
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    }

    // The expected position comes from the same dialogPosition helper in overMainWindow mode,
    // using the frame rather than the inner geometry.
    EXPECT_EQ(dialog->pos(), dialogPosition(mainWindow.frameGeometry(), dialog->size(),
                                            mainWindow.screen()->geometry(), overMainWindow));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()); // fixed size
}

// Moving the window near the bottom-right corner makes the frame and inner origins differ, which
// the ASSERT confirms so the check means something.
TEST_F(SoundCardDialogTest, NearTheScreensEdgeItGoesByTheMainWindowsFrameNotItsInnerArea) {
    // Centred, frame and inner area agree; at the edges the frame's corner decides.
    const QRect screen = mainWindow.screen()->geometry();
    mainWindow.move(screen.right() - 100, screen.bottom() - 100);
    // Processing events lets the move take effect before the frame geometry is read.
    QApplication::processEvents();
    const QRect frame = mainWindow.frameGeometry();
    ASSERT_NE(frame.topLeft(), mainWindow.geometry().topLeft());
    const auto dialog = open();
    EXPECT_EQ(dialog->pos(), QPoint(frame.left() + 10, frame.top()));
}

// A stored name is matched first, otherwise the number is used as the index: number 1 with no name
// selects index 1, 4 selects nothing in a four-entry list, and an absent name selects nothing even
// with number 1.
TEST_F(SoundCardDialogTest, PreselectsByNameThenByNumberAndEnablesTheListWithTheBox) {
    struct Case {
        bool dedicated;
        std::string name;
        int number;
        std::string expectedText; // empty: nothing selected
    };
    const Case cases[] = {
        {true, "Bell Speakers---bell_b", 3, "Bell Speakers---bell_b"},
        {false, "", 1, "*second*"}, // the defaults: the first card after the primary
        {true, "Gone Card", 1, ""}, // stored card not present: nothing selected
        {false, "", 4, ""},         // number past the list
    };
    for (const Case& c : cases) {
        settings = {c.dedicated, c.name, c.number};
        const auto dialog = open();
        EXPECT_EQ(chk->isChecked(), c.dedicated);
        EXPECT_EQ(devices->isEnabled(), c.dedicated);
        if (c.expectedText == "*second*") {
            EXPECT_EQ(devices->currentIndex(), 1);
        } else if (c.expectedText.empty()) {
            EXPECT_EQ(devices->currentIndex(), -1) << c.name;
        } else {
            EXPECT_EQ(devices->currentText().toStdString(), c.expectedText);
        }
        // Each click flips the box, and the list's enabled state follows it.
        QTest::mouseClick(chk, Qt::LeftButton);
        EXPECT_EQ(devices->isEnabled(), !c.dedicated);
    }
}

// The stored number is the chosen index plus one: Office Speakers at index 3 would store 4.
TEST_F(SoundCardDialogTest, OkStoresTheBoxTheNamePositionPlusOneAndReopensOnTheSameCard) {
    auto dialog = open();
    QTest::mouseClick(chk, Qt::LeftButton);
    const int office = indexOf("Office Speakers");
    devices->setCurrentIndex(office);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->DedicatedSound);
    EXPECT_EQ(saved->SoundDevice, office + 1);
    EXPECT_EQ(saved->SoundDeviceName, "Office Speakers");

    settings = *saved;
    saved.reset();
    dialog = open();
    EXPECT_EQ(devices->currentText(), "Office Speakers");
    QTest::mouseClick(chk, Qt::LeftButton); // unticked: the list's choice is stored all the same
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->DedicatedSound);
    EXPECT_EQ(saved->SoundDeviceName, "Office Speakers");
}

// With "Gone Card" absent nothing is selected, so OK stores index -1 plus one, which is 0, and an
// empty name.
TEST_F(SoundCardDialogTest, OkWithNothingChosenStoresNumberZeroAndNoName) {
    settings = {false, "Gone Card", 1};
    const auto dialog = open();
    QTest::mouseClick(chk, Qt::LeftButton);
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->DedicatedSound);
    EXPECT_EQ(saved->SoundDevice, 0);
    EXPECT_EQ(saved->SoundDeviceName, "");
}

// Neither a Cancel click nor closing the window after a change calls the save callback, and Cancel
// leaves the result Rejected.
TEST_F(SoundCardDialogTest, CancelAndTheCloseBoxStoreNothing) {
    auto dialog = open();
    QTest::mouseClick(chk, Qt::LeftButton);
    devices->setCurrentIndex(2);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    dialog = open();
    devices->setCurrentIndex(2);
    dialog->close();
    EXPECT_FALSE(saved);
}

// chooseSoundCard blocks in the modal dialog, so the zero-delay timer queued first fires inside
// that loop, finds the dialog and clicks OK; saved is checked once it returns.
TEST_F(SoundCardDialogTest, MenuCommandShowsTheDialogModallyAndSavesOnOk) {
    QTimer::singleShot(0, [] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        EXPECT_EQ(modal->windowTitle(), "Set Sound Card");
        QTest::mouseClick(modal->findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
    });
    chooseSoundCard(&mainWindow, listSoundDevices(*backend), {true, "Office Speakers", 0},
                    [this](const SoundSettings& s) { saved = s; });
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->SoundDeviceName, "Office Speakers");
}

// "Ring in": this computer always; the zones every bell rings in, ticked by clicks, handed over
// on OK before the card's settings (and not at all on Cancel).
TEST_F(SoundCardDialogTest, RingInOffersTheZonesAndHandsTheTickedOnesOverOnOk) {
    // Without a RingInChoice the dialog offers no zone group.
    EXPECT_EQ(open()->findChild<QGroupBox*>("grpRingIn"), nullptr) << "no zones, no choice";

    std::vector<std::vector<std::string>> kept;
    // The choice carries every zone, the zones already ticked, and a callback that checks saved is
    // still empty, which proves the zones are handed over before the settings are saved.
    const RingInChoice ringIn{
        {"HALL", "YARD"}, {"YARD"}, [&](const std::vector<std::string>& chosen) {
            EXPECT_FALSE(saved) << "the zones are kept before the card's save writes them";
            kept.push_back(chosen);
        }};
    // The first pass cancels and the second confirms; each pass ticks HALL and unticks YARD.
    for (const bool confirm : {false, true}) {
        SoundCardDialog dialog(
            &mainWindow, listSoundDevices(*backend), settings,
            [this](const SoundSettings& s) { saved = s; }, ringIn);
        dialog.show();
        auto* here = dialog.findChild<QCheckBox*>("chkRingHere");
        auto* hall = dialog.findChild<QCheckBox*>("chkZoneHALL");
        auto* yard = dialog.findChild<QCheckBox*>("chkZoneYARD");
        ASSERT_TRUE(here && hall && yard);
        EXPECT_TRUE(here->isChecked() && !here->isEnabled()) << "this computer always rings";
        EXPECT_FALSE(hall->isChecked());
        EXPECT_TRUE(yard->isChecked());
        // The click lands near the box's left edge at mid-height rather than at the widget's
        // centre.
        QTest::mouseClick(hall, Qt::LeftButton, {}, QPoint(5, hall->height() / 2));
        QTest::mouseClick(yard, Qt::LeftButton, {}, QPoint(5, yard->height() / 2));
        QTest::mouseClick(dialog.findChild<QPushButton*>(confirm ? "BitBtn2" : "BitBtn1"),
                          Qt::LeftButton);
    }
    // The single entry {"HALL"} comes from the OK pass alone, so Cancel handed over nothing.
    EXPECT_EQ(kept, (std::vector<std::vector<std::string>>{{"HALL"}}));
    EXPECT_TRUE(saved);
}

} // namespace
} // namespace tintora::sound
