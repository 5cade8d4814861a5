// SPDX-License-Identifier: GPL-3.0-or-later
// The bell wizard dialog: its widgets copied to and from the pages, and the flow's steps
#include "bell_wizard_dialog.h"

#include "bell_record_builder.h"
#include "spin_edit.h"
#include "ui/date_field.h"
#include "ui/dialog_placement.h"
#include "ui/time_field.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <algorithm>
#include <utility>

namespace tintora {

namespace {

QDate toQDate(TDateTime value) {
    const DateParts parts = decodeDate(value);
    return {parts.year, parts.month, parts.day};
}

// encodeDate gives day 0 for any date outside years 1..9999 or otherwise invalid.
TDateTime fromQDate(const QDate& date) {
    return encodeDate(date.year(), date.month(), date.day());
}

QTime toQTime(TDateTime value) {
    const TimeParts parts = decodeTime(value);
    return {parts.hour, parts.minute, parts.second, parts.msec};
}

TDateTime fromQTime(const QTime& time) {
    return encodeTime(time.hour(), time.minute(), time.second(), time.msec());
}

// A date field holds a whole date-time value; only its date is shown and edited. Text that
// cannot be read changes nothing: Next refuses it, Previous keeps it as typed.
TDateTime heldWithDate(TDateTime held, const QDate& shown) {
    // An unchanged date returns `held` itself, so its time part survives exactly; a changed one
    // keeps held's time of day, so held 45000.75 shown as day 45001 becomes 45001.75.
    return !shown.isValid() || shown == toQDate(held) ? held
                                                      : combineDateTime(fromQDate(shown), held);
}

// A time field holds a whole date-time value; only its time of day is shown and edited.
TDateTime heldWithTime(TDateTime held, const QTime& shown) {
    // As for dates: an unchanged time returns `held`, and a changed one keeps held's date with the
    // new time of day.
    return !shown.isValid() || shown == toQTime(held) ? held
                                                      : combineDateTime(held, fromQTime(shown));
}

template <std::size_t N>
void showTicks(const std::array<QCheckBox*, N>& boxes, const std::array<bool, N>& ticks) {
    // Box k shows entry k; both arrays have size N, so the counts cannot differ.
    for (std::size_t k = 0; k < N; ++k) {
        boxes[k]->setChecked(ticks[k]);
    }
}

template <std::size_t N>
void readTicks(const std::array<QCheckBox*, N>& boxes, std::array<bool, N>& ticks) {
    for (std::size_t k = 0; k < N; ++k) {
        ticks[k] = boxes[k]->isChecked();
    }
}

QString openSoundFile(QWidget* parent, const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), folder, filter);
}

} // namespace

// "Sounds|*.wav;*.mp3" becomes "Sounds (*.wav *.mp3)". Text without a bar is returned as it is,
// and only the first bar splits.
QString fileDialogFilter(const QString& filter) {
    const auto bar = filter.indexOf(QLatin1Char('|'));
    if (bar < 0) {
        return filter;
    }
    QString patterns = filter.mid(bar + 1);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return filter.left(bar) + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

BellWizardDialog::BellWizardDialog(BellWizardContext context, QWidget* mainWindow)
    : QDialog(mainWindow)
    , context_(std::move(context))
    , ownMessages_(context_.wizardMessages ? context_.wizardMessages(this) : nullptr)
    , messages_(ownMessages_ ? *ownMessages_ : context_.messages)
    , seen_(context_.bells.tables())
    , flow_(seen_, context_.edit, context_.bells.clock(), messages_)
    , dates_(context_.bells.clock(), messages_)
    , ui_(buildBellWizardUi(*this)) {
    setObjectName(QStringLiteral("frmAddBell"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(600, 500);
    // A picker given by the context is kept; otherwise the standard open-file dialog is used.
    if (!context_.pickFile) {
        context_.pickFile = openSoundFile;
    }
    // The enabling rules are connected before the pages are shown, so the radio toggles caused by
    // loading the pages also enable or grey the fields that depend on them.
    connectEnablingRules();
    connect(ui_.btnNext, &QPushButton::clicked, this, &BellWizardDialog::showNextPage);
    connect(ui_.btnPrevious, &QPushButton::clicked, this, &BellWizardDialog::showPreviousPage);
    connect(ui_.btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_.btnBrowse, &QPushButton::clicked, this, &BellWizardDialog::browseForSound);
    connect(ui_.btnAdd, &QPushButton::clicked, this, &BellWizardDialog::addDate);
    connect(ui_.btnRemove, &QPushButton::clicked, this, &BellWizardDialog::removeDate);
    connect(ui_.PlannerCalendar2, &QCalendarWidget::clicked, this,
            &BellWizardDialog::calendarDayPicked);
    // The calendar reports the second press of a double click as a double click rather than a
    // click; it is a pick all the same, or the double-pick rule could never see it.
    if (auto* days = ui_.PlannerCalendar2->findChild<QAbstractItemView*>()) {
        days->viewport()->installEventFilter(this);
    }

    showFlow();
    showZoneChoice();
    placeDialogOver(this, mainWindow, bellWizardOverMainWindow);

    BellEdit& edit = context_.edit;
    const TDateTime today = dateOf(context_.bells.clock().now());
    if (edit.NewAlarm) {
        setWindowTitle(QStringLiteral("Add Bell..."));
        pages_ = NewBellPages(today);
    } else {
        setWindowTitle(edit.DupAlarm ? QStringLiteral("Duplicate Alarm")
                                     : QStringLiteral("Edit Alarm"));
        // For a duplicate this also sets NewAlarm and moves CurAlarm to the next free slot.
        pages_ = LoadBellForWizard(seen_, edit, today);
    }
    showPages(pages_);
    // The planner calendar starts two days ahead, whatever dates the bell lists.
    ui_.PlannerCalendar2->setSelectedDate(toQDate(today + 2));
}

void BellWizardDialog::connectEnablingRules() {
    connect(ui_.rbRepeatTime, &QRadioButton::toggled, ui_.seRepTime, &QWidget::setEnabled);
    connect(ui_.rbUntilDate, &QRadioButton::toggled, ui_.dtEndDate, &QWidget::setEnabled);
    connect(ui_.rbUntilDate, &QRadioButton::toggled, ui_.dtEndTime, &QWidget::setEnabled);
    connect(ui_.rbEveryXWeeks, &QRadioButton::toggled, ui_.seWeeks, &QWidget::setEnabled);
    // The month area shows the panel of the last "Specified" choice, greyed for the others.
    connect(ui_.rbSpecDays, &QRadioButton::toggled, this, [this](bool chosen) {
        if (chosen) {
            ui_.stMonthArea->setCurrentIndex(MonthDaysPanel);
            ui_.stMonthArea->setEnabled(true);
        }
    });
    connect(ui_.rbSpecDaysByWeek, &QRadioButton::toggled, this, [this](bool chosen) {
        if (chosen) {
            ui_.stMonthArea->setCurrentIndex(MonthWeeksPanel);
            ui_.stMonthArea->setEnabled(true);
        }
    });
    // First and last day only grey the month area; the last "Specified" panel stays shown.
    for (auto* plain : {ui_.rbFirstDay, ui_.rbLastDay}) {
        connect(plain, &QRadioButton::toggled, this, [this](bool chosen) {
            if (chosen) {
                ui_.stMonthArea->setEnabled(false);
            }
        });
    }
}

// Copies each page field into its widget. Loading the date list replaces it with the stored texts,
// past days included.
void BellWizardDialog::showPages(const BellWizardPages& pages) {
    ui_.edtSoundFile->setText(QString::fromStdString(pages.soundFile));
    ui_.seRepTime->setText(QString::fromStdString(pages.repeatTimeText));
    (pages.repeatSound ? ui_.rbRepeatTime : ui_.rbPlayOnce)->setChecked(true);

    ui_.calStart->setSelectedDate(toQDate(pages.startDay));
    ui_.dtStartTime->setTime(toQTime(pages.startTime));

    ui_.dtEndDate->setDate(toQDate(pages.endDate));
    ui_.dtEndTime->setTime(toQTime(pages.endTime));
    switch (pages.end) {
    case BellEndChoice::Individual:
        ui_.rbIndividual->setChecked(true);
        break;
    case BellEndChoice::Forever:
        ui_.rbForever->setChecked(true);
        break;
    case BellEndChoice::UntilDate:
        ui_.rbUntilDate->setChecked(true);
        break;
    }

    // The AlTypes value indexes rbFrequency, so the order of the buttons must follow the order of
    // the enum; collectPages reads the buttons back the same way.
    ui_.rbFrequency[static_cast<std::size_t>(pages.frequency)]->setChecked(true);

    switch (pages.monthly) {
    case MonthlyChoice::FirstDay:
        ui_.rbFirstDay->setChecked(true);
        break;
    case MonthlyChoice::LastDay:
        ui_.rbLastDay->setChecked(true);
        break;
    case MonthlyChoice::SpecifiedDays:
        ui_.rbSpecDays->setChecked(true);
        break;
    case MonthlyChoice::SpecifiedDaysByWeek:
        ui_.rbSpecDaysByWeek->setChecked(true);
        break;
    }
    showTicks(ui_.chkMonthDay, pages.monthDays);
    showTicks(ui_.chkMonthWeekday, pages.monthWeekdays);
    showTicks(ui_.chkMonthWeek, pages.monthWeeks);

    showTicks(ui_.chkWeekday, pages.weekdays);
    ui_.seWeeks->setText(QString::fromStdString(pages.weeksText));
    switch (pages.weekly) {
    case WeeklyChoice::EveryWeek:
        ui_.rbEveryWeek->setChecked(true);
        break;
    case WeeklyChoice::BiWeekly:
        ui_.rbBiWeekly->setChecked(true);
        break;
    case WeeklyChoice::EveryXWeeks:
        ui_.rbEveryXWeeks->setChecked(true);
        break;
    }

    dates_.assign(pages.dates);
    showDates();
    ui_.seInterval->setText(QString::fromStdString(pages.intervalText));
    ui_.edtBellName->setText(QString::fromStdString(pages.name));
}

void BellWizardDialog::collectPages() {
    pages_.soundFile = ui_.edtSoundFile->text().toStdString();
    pages_.repeatSound = ui_.rbRepeatTime->isChecked();
    pages_.repeatTimeText = ui_.seRepTime->text().toStdString();

    // The start calendar always has a selected date, so it is read directly; the typed date and
    // time fields go through the held-value helpers.
    pages_.startDay = fromQDate(ui_.calStart->selectedDate());
    pages_.startTime = heldWithTime(pages_.startTime, ui_.dtStartTime->time());

    // Anything that is neither individual nor forever counts as "until date".
    pages_.end = ui_.rbIndividual->isChecked() ? BellEndChoice::Individual
                 : ui_.rbForever->isChecked()  ? BellEndChoice::Forever
                                               : BellEndChoice::UntilDate;
    pages_.endDate = heldWithDate(pages_.endDate, ui_.dtEndDate->date());
    pages_.endTime = heldWithTime(pages_.endTime, ui_.dtEndTime->time());

    // When no button is checked, the previous frequency stays.
    for (std::size_t kind = 0; kind < ui_.rbFrequency.size(); ++kind) {
        if (ui_.rbFrequency[kind]->isChecked()) {
            pages_.frequency = static_cast<AlTypes>(kind);
        }
    }

    // When none of the first three is checked, the choice falls to SpecifiedDaysByWeek.
    pages_.monthly = ui_.rbFirstDay->isChecked()   ? MonthlyChoice::FirstDay
                     : ui_.rbLastDay->isChecked()  ? MonthlyChoice::LastDay
                     : ui_.rbSpecDays->isChecked() ? MonthlyChoice::SpecifiedDays
                                                   : MonthlyChoice::SpecifiedDaysByWeek;
    readTicks(ui_.chkMonthDay, pages_.monthDays);
    readTicks(ui_.chkMonthWeekday, pages_.monthWeekdays);
    readTicks(ui_.chkMonthWeek, pages_.monthWeeks);

    readTicks(ui_.chkWeekday, pages_.weekdays);
    pages_.weekly = ui_.rbEveryWeek->isChecked()  ? WeeklyChoice::EveryWeek
                    : ui_.rbBiWeekly->isChecked() ? WeeklyChoice::BiWeekly
                                                  : WeeklyChoice::EveryXWeeks;
    pages_.weeksText = ui_.seWeeks->text().toStdString();

    pages_.dates = dates_.texts();
    pages_.intervalText = ui_.seInterval->text().toStdString();
    pages_.name = ui_.edtBellName->text().toStdString();
}

void BellWizardDialog::showFlow() {
    // The page numbers start at 1 and the stack indexes start at 0.
    ui_.pgWizard->setCurrentIndex(static_cast<int>(flow_.page()) - 1);
    ui_.btnNext->setText(QString::fromStdString(flow_.nextCaption()));
    ui_.btnNext->setAccessibleName(ui_.btnNext->text());
    ui_.btnPrevious->setEnabled(flow_.previousEnabled());
    const IntervalPage& interval = flow_.intervalPage();
    ui_.lblIntervalPrompt->setText(QString::fromStdString(interval.prompt));
    ui_.lblIntervalPrompt->setAccessibleName(ui_.lblIntervalPrompt->text());
    ui_.lblIntervalNote->setText(QString::fromStdString(interval.note));
    ui_.lblIntervalNote->setAccessibleName(ui_.lblIntervalNote->text());
    // The interval field's maximum follows the bell kind the flow is showing.
    ui_.seInterval->setMaximum(interval.maximum);
    // The name page is there to be typed on; the pressed Next button would keep the keys.
    if (flow_.page() == BellWizardPage::Name) {
        ui_.edtBellName->setFocus();
    }
}

void BellWizardDialog::showDates() {
    ui_.lstDates->clear();
    for (const auto& text : dates_.texts()) {
        ui_.lstDates->addItem(QString::fromStdString(text));
    }
}

void BellWizardDialog::showNextPage() {
    // A time or date that cannot be read is refused before the page's own checks, which would
    // otherwise judge the value the field held before.
    if (TypedField* unreadable = firstUnreadableField(ui_.pgWizard->currentWidget())) {
        messages_.warning(unreadable->problem().toStdString());
        unreadable->setFocus();
        unreadable->selectAll();
        return;
    }
    // The pages are collected only after every field is readable, and the flow checks them. On
    // Finish the dialog is accepted, so showFlow is not called.
    collectPages();
    if (flow_.next(pages_) == BellWizardFlow::Step::Finish) {
        finish();
        return;
    }
    showFlow();
}

void BellWizardDialog::showPreviousPage() {
    // Unlike Next, Previous checks nothing: an unreadable field leaves its held value as it was.
    collectPages();
    flow_.previous(pages_);
    showFlow();
}

void BellWizardDialog::browseForSound() {
    // The picker opens in the sounds folder under the application folder. A cancelled pick returns
    // empty text and leaves the field unchanged.
    const QString folder = QDir(QString::fromStdString(context_.appDir)).filePath("sounds");
    const QString file = context_.pickFile(this, folder, fileDialogFilter(SoundFileFilter));
    if (!file.isEmpty()) {
        ui_.edtSoundFile->setText(QDir::toNativeSeparators(file));
    }
}

void BellWizardDialog::addDate() {
    if (dates_.addDay(fromQDate(ui_.PlannerCalendar2->selectedDate()))) {
        showDates();
    }
}

void BellWizardDialog::removeDate() {
    // Removes the first selected row; with nothing selected, nothing happens.
    const auto selected = ui_.lstDates->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    dates_.remove(ui_.lstDates->row(selected.first()));
    showDates();
}

void BellWizardDialog::calendarDayPicked(const QDate& day) {
    if (dates_.pickDay(fromQDate(day))) {
        showDates();
    }
}

// Only a left double click on the day that is already current counts, meaning the second press
// landed on the same day as the first. The event is then handed on to the base filter and not
// consumed here.
bool BellWizardDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* days = ui_.PlannerCalendar2->findChild<QAbstractItemView*>();
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (days != nullptr && watched == days->viewport() && mouse->button() == Qt::LeftButton &&
            days->indexAt(mouse->position().toPoint()) == days->currentIndex()) {
            calendarDayPicked(ui_.PlannerCalendar2->selectedDate());
        }
    }
    return QDialog::eventFilter(watched, event);
}

void BellWizardDialog::finish() {
    BellEdit& edit = context_.edit;
    // This is read before StoredBell, which can change CurAlarm.
    const bool newBell = edit.NewAlarm || edit.DupAlarm;
    const AlRec bell = StoredBell(seen_, edit, pages_, flow_);
    std::string before;
    bool stored = false;
    if (newBell) {
        stored = context_.bells.add(bell, messages_);
    } else {
        // For an edit CurAlarm is unchanged, so this is the record the pages were loaded from. Its
        // old name goes to storeZones so the zones can follow a renamed bell; a new bell passes an
        // empty name.
        const AlRec& seen = seen_.Alarms.at(static_cast<std::size_t>(edit.CurAlarm));
        before = seen.alname;
        stored = context_.bells.replace(edit.CurAlarm, seen, bell, messages_);
    }
    // Zones are saved only when the bell was stored, zone boxes exist and a callback is set. The
    // dialog is accepted even when storing failed.
    if (stored && !zoneBoxes_.empty() && context_.storeZones) {
        context_.storeZones(before, bell.alname, chosenZones());
    }
    accept();
}

// With no zones, no boxes are made and the group is not shown. Each zone gets a box parented to
// the group, ticked when the bell's zone list holds that name.
void BellWizardDialog::showZoneChoice() {
    if (context_.zones.empty()) {
        return;
    }
    auto* layout = ui_.grpRingIn->layout();
    for (const std::string& zone : context_.zones) {
        const QString name = QString::fromStdString(zone);
        auto* box = new QCheckBox(name, ui_.grpRingIn);
        box->setObjectName(QStringLiteral("chkZone") + name);
        box->setAccessibleName(QStringLiteral("Ring in zone ") + name);
        box->setChecked(std::find(context_.bellZones.begin(), context_.bellZones.end(), zone) !=
                        context_.bellZones.end());
        layout->addWidget(box);
        zoneBoxes_.push_back(box);
    }
    ui_.grpRingIn->show();
}

// The box text is the zone name, so it is read back as the zone.
std::vector<std::string> BellWizardDialog::chosenZones() const {
    std::vector<std::string> chosen;
    for (const QCheckBox* box : zoneBoxes_) {
        if (box->isChecked()) {
            chosen.push_back(box->text().toStdString());
        }
    }
    return chosen;
}

// Edit and Duplicate need CurAlarm within 1..AlarmCount and inside Alarms; otherwise no dialog
// opens. Add always opens. The dialog runs modally.
void runBellWizard(const BellWizardContext& context, QWidget* mainWindow) {
    const BellTables& tables = context.bells.tables();
    const BellEdit& edit = context.edit;
    const bool bellExists = edit.CurAlarm >= 1 && edit.CurAlarm <= tables.AlarmCount &&
                            static_cast<std::size_t>(edit.CurAlarm) < tables.Alarms.size();
    if (!edit.NewAlarm && !bellExists) {
        return;
    }
    BellWizardDialog wizard(context, mainWindow);
    wizard.exec();
}

} // namespace tintora
