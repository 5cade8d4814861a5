// SPDX-License-Identifier: GPL-3.0-or-later
// The bell wizard's widgets: the header band, nine pages without tabs and the button row
#pragma once

#include <QString>
#include <array>

class QCalendarWidget;
class QCheckBox;
class QGroupBox;
class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace tintora {

class DateField;
class SpinEdit;
class TimeField;

// The panels of the monthly page's month area, in the order of its stack.
enum MonthAreaPanel { MonthDaysPanel, MonthWeeksPanel };

// The bell wizard's widgets: the header band, nine pages without tabs and the button row. Every
// control carries an object name and an accessible name.
struct BellWizardUi {
    QLabel* lblHeader = nullptr;
    QStackedWidget* pgWizard = nullptr;
    QPushButton* btnPrevious = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnNext = nullptr;
    // 1. Sound
    QLineEdit* edtSoundFile = nullptr;
    QGroupBox* grpRingIn = nullptr; // shown when zones of network speakers are set up
    QCheckBox* chkRingHere = nullptr;
    QPushButton* btnBrowse = nullptr;
    QRadioButton* rbPlayOnce = nullptr;
    QRadioButton* rbRepeatTime = nullptr;
    SpinEdit* seRepTime = nullptr;
    // 2. Start
    QCalendarWidget* calStart = nullptr;
    TimeField* dtStartTime = nullptr;
    // 3. Repetition
    QRadioButton* rbIndividual = nullptr;
    QRadioButton* rbForever = nullptr;
    QRadioButton* rbUntilDate = nullptr;
    DateField* dtEndDate = nullptr;
    TimeField* dtEndTime = nullptr;
    // 4. Frequency, indexed by the AlTypes ordinal of each choice
    std::array<QRadioButton*, 7> rbFrequency{};
    // 5. Monthly
    QRadioButton* rbFirstDay = nullptr;
    QRadioButton* rbLastDay = nullptr;
    QRadioButton* rbSpecDays = nullptr;
    QRadioButton* rbSpecDaysByWeek = nullptr;
    QStackedWidget* stMonthArea = nullptr; // panels by MonthAreaPanel
    std::array<QCheckBox*, 31> chkMonthDay{};
    std::array<QCheckBox*, 7> chkMonthWeekday{};
    std::array<QCheckBox*, 5> chkMonthWeek{};
    // 6. Weekly
    std::array<QCheckBox*, 7> chkWeekday{};
    QRadioButton* rbEveryWeek = nullptr;
    QRadioButton* rbBiWeekly = nullptr;
    QRadioButton* rbEveryXWeeks = nullptr;
    SpinEdit* seWeeks = nullptr;
    // 7. Selected dates
    QCalendarWidget* PlannerCalendar2 = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnRemove = nullptr;
    QListWidget* lstDates = nullptr;
    // 8. Interval
    QLabel* lblIntervalPrompt = nullptr;
    QLabel* lblIntervalNote = nullptr;
    SpinEdit* seInterval = nullptr;
    // 9. Name
    QLineEdit* edtBellName = nullptr;
};

// Builds the widgets into `dialog` with the values of an added bell.
BellWizardUi buildBellWizardUi(QDialog& dialog);

// The weekday captions, Sunday first.
const std::array<QString, 7>& weekdayCaptions();

} // namespace tintora
