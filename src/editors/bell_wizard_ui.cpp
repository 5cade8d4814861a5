// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the bell wizard's widgets: the header band, the nine pages and the button row
#include "bell_wizard_ui.h"

#include "core/records.h"
#include "spin_edit.h"
#include "ui/date_field.h"
#include "ui/named_widget.h"
#include "ui/time_field.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tintora {

namespace {

// Word-wrapped label whose caption also serves as its accessible name. The parent may stay null
// because adding the label to a layout on a page reparents it.
QLabel* label(const QString& text, const QString& objectName, QWidget* parent = nullptr) {
    auto* result = named(new QLabel(text, parent), objectName, text);
    result->setWordWrap(true);
    return result;
}

// Adding the button to the page's QButtonGroup makes it exclusive with the other buttons of that
// group only. Several pages therefore keep independent choices even though all of them share one
// stack.
QRadioButton* radio(const QString& text, const QString& objectName, QButtonGroup* group) {
    auto* button = named(new QRadioButton(text), objectName, text);
    group->addButton(button);
    return button;
}

// The accessible name may differ from the caption. The weekly and monthly Sunday boxes, for
// example, are told apart as "Weekly Sunday" and "Monthly Sunday".
QCheckBox* checkBox(const QString& text, const QString& objectName, const QString& accessible) {
    return named(new QCheckBox(text), objectName, accessible);
}

// Appends the page to the stack, so the call order in buildBellWizardUi fixes each page's index.
// The Sound page lands at index 0, which is BellWizardPage::Sound minus 1, and the others follow
// the same way.
QWidget* newPage(QStackedWidget* stack, const QString& objectName, const QString& accessible) {
    auto* page = named(new QWidget, objectName, accessible);
    stack->addWidget(page);
    return page;
}

// Starts at 12:00:00, which agrees with the 0.5 day that BellWizardPages holds for startTime and
// endTime before anything is copied.
TimeField* timeField(const QString& objectName, const QString& accessible) {
    return named(new TimeField(QTime(12, 0, 0)), objectName, accessible);
}

// Builds the sound page: the file row, the play-count choice with its repeat time field and note,
// and the hidden "Ring in" group.
void buildSoundPage(BellWizardUi& ui, QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label(QStringLiteral("Select the file you would like to play:"),
                            QStringLiteral("lblSoundPrompt")));
    auto* fileRow = new QHBoxLayout;
    ui.edtSoundFile =
        named(new QLineEdit, QStringLiteral("edtSoundFile"), QStringLiteral("Sound file"));
    ui.btnBrowse = named(new QPushButton(QStringLiteral("Browse...")), QStringLiteral("btnBrowse"),
                         QStringLiteral("Browse..."));
    fileRow->addWidget(ui.edtSoundFile, 1);
    fileRow->addWidget(ui.btnBrowse);
    layout->addLayout(fileRow);

    const QString groupTitle = QStringLiteral("How many times would you like the sound to play?");
    auto* group = named(new QGroupBox(groupTitle), QStringLiteral("grpPlayTimes"), groupTitle);
    auto* buttons = new QButtonGroup(page);
    auto* groupLayout = new QGridLayout(group);
    ui.rbPlayOnce = radio(QStringLiteral("Play Once"), QStringLiteral("rbPlayOnce"), buttons);
    ui.rbRepeatTime =
        radio(QStringLiteral("Repeat For Specified Time"), QStringLiteral("rbRepeatTime"), buttons);
    // The note placed in column 2 of the same grid row shows the 2 to 1000 second range to the
    // user.
    ui.seRepTime = named(new SpinEdit(2, 1000, QStringLiteral("2")), QStringLiteral("seRepTime"),
                         QStringLiteral("Repeat time in seconds"));
    groupLayout->addWidget(ui.rbPlayOnce, 0, 0, 1, 3);
    groupLayout->addWidget(ui.rbRepeatTime, 1, 0);
    groupLayout->addWidget(ui.seRepTime, 1, 1);
    groupLayout->addWidget(
        label(QStringLiteral("(2 - 1000 seconds)"), QStringLiteral("lblRepTimeNote")), 1, 2);
    layout->addWidget(group);
    // This computer always rings; the zones are added by the dialog, which knows them.
    ui.grpRingIn = named(new QGroupBox(QStringLiteral("Ring in")), QStringLiteral("grpRingIn"),
                         QStringLiteral("Ring in"));
    auto* ringInLayout = new QHBoxLayout(ui.grpRingIn);
    ui.chkRingHere = named(new QCheckBox(QStringLiteral("This computer")),
                           QStringLiteral("chkRingHere"), QStringLiteral("This computer"));
    // Ticked and disabled, so this computer stays among the places the bell rings and the user
    // cannot clear it.
    ui.chkRingHere->setChecked(true);
    ui.chkRingHere->setEnabled(false);
    ringInLayout->addWidget(ui.chkRingHere);
    // Hidden by default; the dialog decides whether to show it.
    ui.grpRingIn->hide();
    layout->addWidget(ui.grpRingIn);
    layout->addStretch();
    // Play Once is the starting choice, so the repeat time field starts disabled, matching
    // repeatSound = false.
    ui.rbPlayOnce->setChecked(true);
    ui.seRepTime->setEnabled(false);
}

// Builds the start page: a calendar for the first day and a time field for the time of the first
// ring.
void buildStartPage(BellWizardUi& ui, QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label(QStringLiteral("Select the date of the first occurence of the bell:"),
                            QStringLiteral("lblStartDatePrompt")));
    ui.calStart =
        named(new QCalendarWidget, QStringLiteral("calStart"), QStringLiteral("First date"));
    layout->addWidget(ui.calStart);
    layout->addWidget(label(QStringLiteral("Select time of the first occurence of the alarm:"),
                            QStringLiteral("lblStartTimePrompt")));
    ui.dtStartTime = timeField(QStringLiteral("dtStartTime"), QStringLiteral("First time"));
    // Qt::AlignLeft keeps the time field at its natural width instead of stretching it across the
    // page.
    layout->addWidget(ui.dtStartTime, 0, Qt::AlignLeft);
    layout->addStretch();
}

// Builds the repetition page: three exclusive end choices and an indented row with the end date
// and end time.
void buildRepetitionPage(BellWizardUi& ui, QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label(QStringLiteral("Select how long you would like to bell to repeat for:"),
                            QStringLiteral("lblRepeatPrompt")));
    auto* buttons = new QButtonGroup(page);
    ui.rbIndividual = radio(QStringLiteral("Individual bell (No Repeats)"),
                            QStringLiteral("rbIndividual"), buttons);
    ui.rbForever =
        radio(QStringLiteral("Repeat Without an End Date"), QStringLiteral("rbForever"), buttons);
    ui.rbUntilDate = radio(QStringLiteral("Repeat Until Specified Date:"),
                           QStringLiteral("rbUntilDate"), buttons);
    layout->addWidget(ui.rbIndividual);
    layout->addWidget(ui.rbForever);
    layout->addWidget(ui.rbUntilDate);
    auto* endRow = new QHBoxLayout;
    // The 24-pixel spacing indents the date and time row under the "Repeat Until Specified Date:"
    // radio, which is the choice it belongs to.
    endRow->addSpacing(24);
    endRow->addWidget(label(QStringLiteral("Date:"), QStringLiteral("lblEndDate")));
    ui.dtEndDate = named(new DateField, QStringLiteral("dtEndDate"), QStringLiteral("End date"));
    endRow->addWidget(ui.dtEndDate);
    endRow->addWidget(label(QStringLiteral("Time:"), QStringLiteral("lblEndTime")));
    ui.dtEndTime = timeField(QStringLiteral("dtEndTime"), QStringLiteral("End time"));
    endRow->addWidget(ui.dtEndTime);
    endRow->addStretch();
    layout->addLayout(endRow);
    layout->addStretch();
    // Individual is checked first and both end fields start disabled, because a bell with no
    // repeats has no end date; this matches end = BellEndChoice::Individual.
    ui.rbIndividual->setChecked(true);
    ui.dtEndDate->setEnabled(false);
    ui.dtEndTime->setEnabled(false);
}

// Builds the frequency page, with one radio per repeat kind in the order the page lists them.
void buildFrequencyPage(BellWizardUi& ui, QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label(QStringLiteral("Select the frequency of the alarm repeats:"),
                            QStringLiteral("lblFrequencyPrompt")));
    auto* group = named(new QGroupBox(QStringLiteral("Alarm Frequency")),
                        QStringLiteral("grpFrequency"), QStringLiteral("Alarm Frequency"));
    auto* groupLayout = new QVBoxLayout(group);
    auto* buttons = new QButtonGroup(page);
    // In the order the page shows them, with the kind each one chooses.
    struct Choice {
        AlTypes kind;
        const char* caption;
        const char* name;
    };
    // The display order here is independent of the array slots. Each button is stored at its
    // kind's ordinal, so reordering these rows moves buttons on screen without changing which slot
    // holds which kind.
    const Choice shown[] = {{AlTypes::Minute, "Minutes", "rbMinutes"},
                            {AlTypes::Hourly, "Hourly", "rbHourly"},
                            {AlTypes::Daily, "Daily", "rbDaily"},
                            {AlTypes::Weekly, "Weekly", "rbWeekly"},
                            {AlTypes::Monthly, "Monthly", "rbMonthly"},
                            {AlTypes::Annually, "Annually", "rbAnnually"},
                            {AlTypes::Select, "Selected Dates", "rbSelectedDates"}};
    for (const auto& choice : shown) {
        auto* button =
            radio(QString::fromLatin1(choice.caption), QString::fromLatin1(choice.name), buttons);
        // Fills rbFrequency by kind, so code that later reads the choice can index the array with
        // an AlTypes value.
        ui.rbFrequency[static_cast<std::size_t>(choice.kind)] = button;
        groupLayout->addWidget(button);
    }
    layout->addWidget(group);
    layout->addStretch();
    // Daily starts checked, matching frequency = AlTypes::Daily in BellWizardPages.
    ui.rbFrequency[static_cast<std::size_t>(AlTypes::Daily)]->setChecked(true);
}

// Builds seven weekday check boxes, Sunday first, into `boxes` and returns the panel holding them.
// Object names are numbered from 1: with prefix chkWeekday, Sunday is chkWeekday1 and Saturday is
// chkWeekday7.
QWidget* weekdayBoxes(std::array<QCheckBox*, 7>& boxes, const QString& namePrefix,
                      const QString& accessiblePrefix) {
    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    // Zero margins let the panel line up with the text of the surrounding group or row.
    grid->setContentsMargins(0, 0, 0, 0);
    for (std::size_t day = 0; day < boxes.size(); ++day) {
        const QString& caption = weekdayCaptions()[day];
        boxes[day] =
            checkBox(caption, namePrefix + QString::number(day + 1), accessiblePrefix + caption);
        // The grid has four rows and fills column by column. Sunday to Wednesday go in column 0,
        // rows 0 to 3; Thursday (day 4) lands at row 4 % 4 = 0, column 4 / 4 = 1; Saturday lands
        // at row 2, column 1.
        grid->addWidget(boxes[day], static_cast<int>(day % 4), static_cast<int>(day / 4));
    }
    return panel;
}

// Builds the monthly page. A stacked month area swaps between a day-of-month grid and a
// weekday-by-week panel.
void buildMonthlyPage(BellWizardUi& ui, QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(
        label(QStringLiteral("Select how you would like the alarm to repeat on a monthly basis:"),
              QStringLiteral("lblMonthlyPrompt")));
    auto* buttons = new QButtonGroup(page);
    ui.rbFirstDay =
        radio(QStringLiteral("First Day of Month"), QStringLiteral("rbFirstDay"), buttons);
    ui.rbLastDay = radio(QStringLiteral("Last Day Of Month"), QStringLiteral("rbLastDay"), buttons);
    ui.rbSpecDays = radio(QStringLiteral("Specified Days"), QStringLiteral("rbSpecDays"), buttons);
    ui.rbSpecDaysByWeek = radio(QStringLiteral("Specified Days By Week"),
                                QStringLiteral("rbSpecDaysByWeek"), buttons);
    auto* choices = new QGridLayout;
    choices->addWidget(ui.rbFirstDay, 0, 0);
    choices->addWidget(ui.rbLastDay, 1, 0);
    choices->addWidget(ui.rbSpecDays, 0, 1);
    choices->addWidget(ui.rbSpecDaysByWeek, 1, 1);
    layout->addLayout(choices);

    ui.stMonthArea = named(new QStackedWidget, QStringLiteral("stMonthArea"),
                           QStringLiteral("Days of the month"));
    auto* dayPanel =
        named(new QWidget, QStringLiteral("pnMonthDays"), QStringLiteral("Days of the month"));
    auto* dayGrid = new QGridLayout(dayPanel);
    // Seven columns per row. Day 31 (index 30) lands at row 30 / 7 = 4, column 30 % 7 = 2, so the
    // grid takes five rows. Object names run chkMonthDay1 to chkMonthDay31.
    for (std::size_t day = 0; day < ui.chkMonthDay.size(); ++day) {
        const QString number = QString::number(day + 1);
        ui.chkMonthDay[day] = checkBox(number, QStringLiteral("chkMonthDay") + number,
                                       QStringLiteral("Day ") + number);
        dayGrid->addWidget(ui.chkMonthDay[day], static_cast<int>(day / 7),
                           static_cast<int>(day % 7));
    }
    // The panels go in by MonthAreaPanel value, and the days panel first, so each stack index
    // equals its enum value.
    ui.stMonthArea->insertWidget(MonthDaysPanel, dayPanel);

    auto* weekPanel = named(new QWidget, QStringLiteral("pnMonthWeeks"),
                            QStringLiteral("Weekdays and weeks of the month"));
    auto* weekLayout = new QHBoxLayout(weekPanel);
    weekLayout->addWidget(weekdayBoxes(ui.chkMonthWeekday, QStringLiteral("chkMonthWeekday"),
                                       QStringLiteral("Monthly ")));
    auto* weeks = new QVBoxLayout;
    weeks->addWidget(label(QStringLiteral("Week of month:"), QStringLiteral("lblWeekOfMonth")));
    // The fifth box, index 4, is "Last Week" rather than a fifth week; it matches the fifth slot
    // of monthWeeks.
    const std::array<QString, 5> weekCaptions{QStringLiteral("1st"), QStringLiteral("2nd"),
                                              QStringLiteral("3rd"), QStringLiteral("4th"),
                                              QStringLiteral("Last Week")};
    for (std::size_t week = 0; week < ui.chkMonthWeek.size(); ++week) {
        ui.chkMonthWeek[week] =
            checkBox(weekCaptions[week], QStringLiteral("chkMonthWeek") + QString::number(week + 1),
                     QStringLiteral("Week of month ") + weekCaptions[week]);
        weeks->addWidget(ui.chkMonthWeek[week]);
    }
    weekLayout->addLayout(weeks);
    // Inserted second, at index 1, which is MonthWeeksPanel.
    ui.stMonthArea->insertWidget(MonthWeeksPanel, weekPanel);
    layout->addWidget(ui.stMonthArea);
    layout->addStretch();
    // First Day of Month needs no picked days, so the month area starts on the days panel but
    // disabled, matching monthly = MonthlyChoice::FirstDay.
    ui.rbFirstDay->setChecked(true);
    ui.stMonthArea->setCurrentIndex(MonthDaysPanel);
    ui.stMonthArea->setEnabled(false);
}

// Builds the weekly page: which weekdays ring, and how often the week repeats.
void buildWeeklyPage(BellWizardUi& ui, QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label(QStringLiteral("Select the repeat dates for the weekly bell:"),
                            QStringLiteral("lblWeeklyPrompt")));
    auto* days = named(new QGroupBox(QStringLiteral("Bell Days")), QStringLiteral("grpBellDays"),
                       QStringLiteral("Bell Days"));
    auto* daysLayout = new QVBoxLayout(days);
    daysLayout->addWidget(label(QStringLiteral("Please select each day which you would like the "
                                               "bells for:"),
                                QStringLiteral("lblBellDaysNote")));
    daysLayout->addWidget(
        weekdayBoxes(ui.chkWeekday, QStringLiteral("chkWeekday"), QStringLiteral("Weekly ")));
    layout->addWidget(days);

    auto* frequency =
        named(new QGroupBox(QStringLiteral("Weekly Frequency")),
              QStringLiteral("grpWeeklyFrequency"), QStringLiteral("Weekly Frequency"));
    auto* frequencyLayout = new QGridLayout(frequency);
    auto* buttons = new QButtonGroup(page);
    ui.rbEveryWeek = radio(QStringLiteral("Every Week"), QStringLiteral("rbEveryWeek"), buttons);
    ui.rbBiWeekly = radio(QStringLiteral("Bi-Weekly"), QStringLiteral("rbBiWeekly"), buttons);
    ui.rbEveryXWeeks =
        radio(QStringLiteral("Every X Weeks"), QStringLiteral("rbEveryXWeeks"), buttons);
    // The "(3-52)" note beside it in the same grid row tells the user the allowed count.
    ui.seWeeks = named(new SpinEdit(3, 52, QStringLiteral("3")), QStringLiteral("seWeeks"),
                       QStringLiteral("Number of weeks"));
    frequencyLayout->addWidget(ui.rbEveryWeek, 0, 0);
    frequencyLayout->addWidget(ui.rbBiWeekly, 1, 0);
    frequencyLayout->addWidget(ui.rbEveryXWeeks, 2, 0);
    frequencyLayout->addWidget(ui.seWeeks, 2, 1);
    frequencyLayout->addWidget(label(QStringLiteral("(3-52)"), QStringLiteral("lblWeeksNote")), 2,
                               2);
    layout->addWidget(frequency);
    layout->addStretch();
    // Every Week uses no count, so the weeks field starts disabled, matching weekly =
    // WeeklyChoice::EveryWeek and weeksText "3".
    ui.rbEveryWeek->setChecked(true);
    ui.seWeeks->setEnabled(false);
}

// Builds the selected dates page: a calendar, Add and Remove buttons, and the list of chosen
// dates.
void buildDatesPage(BellWizardUi& ui, QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label(QStringLiteral("Use the calendar below to select dates for the bell:"),
                            QStringLiteral("lblDatesPrompt")));
    auto* row = new QHBoxLayout;
    ui.PlannerCalendar2 = named(new QCalendarWidget, QStringLiteral("PlannerCalendar2"),
                                QStringLiteral("Calendar of bell dates"));
    row->addWidget(ui.PlannerCalendar2);
    auto* side = new QVBoxLayout;
    ui.btnAdd = named(new QPushButton(QStringLiteral("Add Date")), QStringLiteral("btnAdd"),
                      QStringLiteral("Add Date"));
    ui.btnRemove = named(new QPushButton(QStringLiteral("Remove Date")),
                         QStringLiteral("btnRemove"), QStringLiteral("Remove Date"));
    ui.lstDates =
        named(new QListWidget, QStringLiteral("lstDates"), QStringLiteral("Chosen dates"));
    side->addWidget(ui.btnAdd);
    side->addWidget(ui.btnRemove);
    // A stretch factor of 1 gives the list all the spare height below the two buttons.
    side->addWidget(ui.lstDates, 1);
    row->addLayout(side);
    layout->addLayout(row);
}

// Builds the interval page. The prompt and note start with no text, so whatever they show must be
// set after the page is built.
void buildIntervalPage(BellWizardUi& ui, QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    ui.lblIntervalPrompt = label(QString(), QStringLiteral("lblIntervalPrompt"));
    ui.lblIntervalNote = label(QString(), QStringLiteral("lblIntervalNote"));
    ui.seInterval = named(new SpinEdit(1, 1, QStringLiteral("1")), QStringLiteral("seInterval"),
                          QStringLiteral("Repeat interval"));
    layout->addWidget(ui.lblIntervalPrompt);
    layout->addWidget(ui.seInterval, 0, Qt::AlignLeft);
    layout->addWidget(ui.lblIntervalNote);
    layout->addStretch();
}

// Builds the last page, where the bell gets its name before Finish.
void buildNamePage(BellWizardUi& ui, QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label(QStringLiteral("The bell creation steps are now complete.  Please "
                                           "enter a name to remember the bell as and press the "
                                           "finish button to accept and add the new bell."),
                            QStringLiteral("lblComplete")));
    auto* row = new QHBoxLayout;
    row->addWidget(label(QStringLiteral("Bell Name:"), QStringLiteral("lblBellName")));
    ui.edtBellName =
        named(new QLineEdit, QStringLiteral("edtBellName"), QStringLiteral("Bell Name:"));
    row->addWidget(ui.edtBellName, 1);
    layout->addLayout(row);
    layout->addStretch();
}

} // namespace

// The captions live in a function-local static, built once on first call; every caller gets a
// reference to that same array.
const std::array<QString, 7>& weekdayCaptions() {
    static const std::array<QString, 7> captions{
        QStringLiteral("Sunday"),    QStringLiteral("Monday"),   QStringLiteral("Tuesday"),
        QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
        QStringLiteral("Saturday")};
    return captions;
}

// Builds the whole wizard onto `dialog` and returns pointers to its controls. Every widget ends up
// in a layout under the dialog, so Qt deletes it with the dialog and the returned pointers last
// only as long as the dialog does.
BellWizardUi buildBellWizardUi(QDialog& dialog) {
    BellWizardUi ui;
    auto* layout = new QVBoxLayout(&dialog);
    // Only the bottom margin is kept, so the coloured header runs edge to edge across the top of
    // the dialog.
    layout->setContentsMargins(0, 0, 0, 8);

    ui.lblHeader = named(new QLabel(QStringLiteral("Bell Creation Wizard")),
                         QStringLiteral("lblHeader"), QStringLiteral("Bell Creation Wizard"));
    // Auto fill plus the style sheet paints the band's background behind the label's padding.
    ui.lblHeader->setAutoFillBackground(true);
    ui.lblHeader->setStyleSheet(QStringLiteral(
        "QLabel { background-color: #1f4e8c; color: white; font-size: 16pt; font-weight: bold; "
        "padding: 12px; }"));
    layout->addWidget(ui.lblHeader);

    ui.pgWizard =
        named(new QStackedWidget, QStringLiteral("pgWizard"), QStringLiteral("Wizard pages"));
    // The nine builders run in page order, so pgWizard indices 0 to 8 follow BellWizardPage's
    // numbering from 1 to 9.
    buildSoundPage(ui, newPage(ui.pgWizard, QStringLiteral("tsSound"), QStringLiteral("Sound")));
    buildStartPage(ui, newPage(ui.pgWizard, QStringLiteral("tsStart"), QStringLiteral("Start")));
    buildRepetitionPage(
        ui, newPage(ui.pgWizard, QStringLiteral("tsRepetition"), QStringLiteral("Repetition")));
    buildFrequencyPage(
        ui, newPage(ui.pgWizard, QStringLiteral("tsFrequency"), QStringLiteral("Frequency")));
    buildMonthlyPage(ui,
                     newPage(ui.pgWizard, QStringLiteral("tsMonthly"), QStringLiteral("Monthly")));
    buildWeeklyPage(ui, newPage(ui.pgWizard, QStringLiteral("tsWeekly"), QStringLiteral("Weekly")));
    buildDatesPage(
        ui, newPage(ui.pgWizard, QStringLiteral("tsDates"), QStringLiteral("Selected dates")));
    buildIntervalPage(
        ui, newPage(ui.pgWizard, QStringLiteral("tsInterval"), QStringLiteral("Interval")));
    buildNamePage(ui, newPage(ui.pgWizard, QStringLiteral("tsName"), QStringLiteral("Name")));
    auto* pageArea = new QHBoxLayout;
    // The page area gets its own margins so the pages are inset while the header stays flush.
    pageArea->setContentsMargins(12, 8, 12, 8);
    pageArea->addWidget(ui.pgWizard);
    layout->addLayout(pageArea, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 0);
    ui.btnPrevious = named(new QPushButton(QStringLiteral("<< Previous")),
                           QStringLiteral("btnPrevious"), QStringLiteral("Previous"));
    ui.btnCancel = named(new QPushButton(QStringLiteral("Cancel")), QStringLiteral("btnCancel"),
                         QStringLiteral("Cancel"));
    ui.btnNext = named(new QPushButton(QStringLiteral("Next >>")), QStringLiteral("btnNext"),
                       QStringLiteral("Next"));
    buttons->addWidget(ui.btnPrevious);
    buttons->addStretch();
    buttons->addWidget(ui.btnCancel);
    buttons->addStretch();
    buttons->addWidget(ui.btnNext);
    layout->addLayout(buttons);
    // Previous starts disabled because the first page has nothing before it. Making Next the
    // default button lets Enter move forward.
    ui.btnPrevious->setEnabled(false);
    ui.btnNext->setDefault(true);
    return ui;
}

} // namespace tintora
