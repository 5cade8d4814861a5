// SPDX-License-Identifier: GPL-3.0-or-later
// The three-page exception wizard's widgets, bound to its model
#include "exception_wizard_dialog.h"

#include "core/formats.h"
#include "ui/dialog_placement.h"
#include "ui/named_widget.h"
#include "ui/time_field.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace tintora {

namespace {

// The client size the constructor fixes; its height grows when the layout's minimum needs more
// room.
constexpr int ClientWidth = 445;
constexpr int ClientHeight = 321;

QLabel* wrappedLabel(const QString& text, const char* objectName) {
    auto* label = named(new QLabel(text), objectName, text);
    label->setWordWrap(true);
    return label;
}

// Unlike the bell wizard's time fields, these start at the field's default; the constructor then
// sets each one from the model.
TimeField* timeField(const char* objectName, const QString& accessibleName) {
    return named(new TimeField, objectName, accessibleName);
}

// Only the hour, minute and second of the decoded time reach the QTime.
QTime toQTime(TDateTime value) {
    const TimeParts t = decodeTime(value);
    return QTime(t.hour, t.minute, t.second);
}

// A QTime's milliseconds are dropped, since only hour, minute and second are encoded.
TDateTime fromQTime(const QTime& time) {
    return encodeTime(time.hour(), time.minute(), time.second());
}

// Text that cannot be read leaves the value as it was: Next refuses it, Previous keeps it typed.
void readTime(const TimeField* field, TDateTime& value) {
    // An invalid time() is the unreadable case described above, so the model keeps its earlier
    // value.
    if (field->time().isValid()) {
        value = fromQTime(field->time());
    }
}

TDateTime fromQDate(const QDate& date) {
    return encodeDate(date.year(), date.month(), date.day());
}

// Used both as check box captions and to build object names such as "cbSunday2".
const char* const WeekdayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

// The notebook pages in the order they are added.
enum NotebookPage { DailyPage, SelectDatesPage, WeeklyPage };

// xSelect and any value outside the switch both map to SelectDatesPage.
NotebookPage notebookPageOf(ExTypes kind) {
    switch (kind) {
    case ExTypes::xDaily:
        return DailyPage;
    case ExTypes::xWeekly:
        return WeeklyPage;
    case ExTypes::xSelect:
        break;
    }
    return SelectDatesPage;
}

} // namespace

// `work` is held by reference, as is `clock`, so they must outlive the dialog. The three builders
// run before any control is set, because the toggled handlers call showKindPage and showTimeFrame,
// which touch Notebook12, dtsStart and dtsEnd.
ExceptionWizardDialog::ExceptionWizardDialog(ExList& work, bool newException,
                                             std::int32_t curException, const Clock& clock,
                                             const WindowMessages& messagesFor, QWidget* owner)
    : QDialog(owner)
    , work_(work)
    , clock_(clock)
    , messages_(messagesFor(this))
    , model_(work, newException, curException) {
    setObjectName(QStringLiteral("frmExceptions"));
    setWindowTitle(QString::fromStdString(model_.caption()));
    setAccessibleName(windowTitle());

    auto* title = named(new QLabel(QStringLiteral("Holiday/Exception Wizard")), "lblTitle",
                        QStringLiteral("Holiday/Exception Wizard"));
    title->setStyleSheet(QStringLiteral("background-color: navy; color: yellow; font-weight: bold; "
                                        "font-size: 14pt; padding: 6px;"));

    pgEWiz = named(new QStackedWidget, "pgEWiz", QStringLiteral("Wizard pages"));
    buildPage1();
    buildPage2();
    buildPage3();

    btnPrevious = named(new QPushButton(QStringLiteral("<< Previous")), "btnPrevious",
                        QStringLiteral("Previous"));
    auto* cancel =
        named(new QPushButton(QStringLiteral("Cancel")), "Button1", QStringLiteral("Cancel"));
    btnNext = named(new QPushButton(QStringLiteral("Next >>")), "btnNext", QStringLiteral("Next"));
    btnNext->setDefault(true);
    connect(btnPrevious, &QPushButton::clicked, this, &ExceptionWizardDialog::showPreviousPage);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnNext, &QPushButton::clicked, this, &ExceptionWizardDialog::showNextPage);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPrevious);
    buttons->addWidget(cancel);
    buttons->addWidget(btnNext);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(title);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 4, 10, 0);
    body->addWidget(pgEWiz, 1);
    body->addLayout(buttons);
    layout->addLayout(body, 1);
    // All six week rows of the calendar stay visible and clickable, whatever the font.
    PlannerCalendar2->setMinimumHeight(PlannerCalendar2->minimumSizeHint().height());
    // Width stays 445; height is 321 or the layout's minimum hint, whichever is larger.
    setFixedSize(ClientWidth, std::max(ClientHeight, minimumSizeHint().height()));

    // Initial control values come from the model: defaults when adding, the entry when editing.
    rbSelectedDates->setChecked(model_.values.kind == ExTypes::xSelect);
    rbDaily->setChecked(model_.values.kind == ExTypes::xDaily);
    rbWeekly->setChecked(model_.values.kind == ExTypes::xWeekly);
    dtStart->setTime(toQTime(model_.values.dailyStart));
    dtEnd->setTime(toQTime(model_.values.dailyEnd));
    rbAll->setChecked(model_.values.allDay);
    rbBetween->setChecked(!model_.values.allDay);
    dtsStart->setTime(toQTime(model_.values.selectStart));
    dtsEnd->setTime(toQTime(model_.values.selectEnd));
    for (int day = 0; day < 7; ++day) {
        weekdayBoxes[day]->setChecked(model_.values.weekdays[static_cast<std::size_t>(day)]);
    }
    // Today comes from clock_, not from the system date directly.
    const DateParts today = decodeDate(clock_.now());
    PlannerCalendar2->setSelectedDate(QDate(today.year, today.month, today.day));
    showModel();

    // Runs after setFixedSize, so the placement uses the dialog's final size.
    placeDialogOver(this, owner, exceptionDialogOverOwner);
}

// Forwards to the free AddWeekday on the same ExList the caller passed in, which the dialog holds
// by reference.
void ExceptionWizardDialog::AddWeekday(std::int32_t daynum, std::int32_t exnum) {
    tintora::AddWeekday(work_, daynum, exnum);
}

// Builds the exception type page. Each radio writes its kind into the model as soon as it is
// turned on, so the details page already matches by the time Next is pressed.
void ExceptionWizardDialog::buildPage1() {
    auto* page = named(new QWidget, "TabSheet1", QStringLiteral("Exception type"));
    auto* group = named(new QGroupBox(QStringLiteral("Exception Type")), "grpExceptionType",
                        QStringLiteral("Exception Type"));
    rbSelectedDates = named(new QRadioButton(QStringLiteral("Selected Dates")), "rbSelectedDates",
                            QStringLiteral("Selected Dates"));
    rbDaily = named(new QRadioButton(QStringLiteral("Daily")), "rbDaily", QStringLiteral("Daily"));
    rbWeekly =
        named(new QRadioButton(QStringLiteral("Weekly")), "rbWeekly", QStringLiteral("Weekly"));
    auto* kinds = new QButtonGroup(page);
    auto* groupLayout = new QVBoxLayout(group);
    const std::pair<QRadioButton*, ExTypes> choices[] = {{rbSelectedDates, ExTypes::xSelect},
                                                         {rbDaily, ExTypes::xDaily},
                                                         {rbWeekly, ExTypes::xWeekly}};
    for (const auto& [button, kind] : choices) {
        kinds->addButton(button);
        groupLayout->addWidget(button);
        // Before C++20 a lambda cannot capture a structured binding, hence the init-capture copy.
        // Only the toggle to true acts, so the button losing its check does nothing.
        connect(button, &QRadioButton::toggled, this, [this, kind = kind](bool on) {
            if (on) {
                model_.values.kind = kind;
                showKindPage();
            }
        });
    }
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch();
    pgEWiz->addWidget(page);
}

// Adds the three detail pages in NotebookPage order, then puts the notebook on the second wizard
// page.
void ExceptionWizardDialog::buildPage2() {
    auto* page = named(new QWidget, "TabSheet2", QStringLiteral("Exception details"));
    Notebook12 = named(new QStackedWidget, "Notebook12", QStringLiteral("Exception details"));
    Notebook12->insertWidget(DailyPage, buildDailyPage());
    Notebook12->insertWidget(SelectDatesPage, buildSelectDatesPage());
    Notebook12->insertWidget(WeeklyPage, buildWeeklyPage());
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Notebook12);
    pgEWiz->addWidget(page);
}

QWidget* ExceptionWizardDialog::buildDailyPage() {
    auto* page = named(new QWidget, "Daily", QStringLiteral("Daily"));
    dtStart = timeField("dtStart", QStringLiteral("Start Time"));
    dtEnd = timeField("dtEnd", QStringLiteral("End Time"));
    auto* times = new QGridLayout;
    times->addWidget(
        named(new QLabel(QStringLiteral("Start Time:")), "lblStart", QStringLiteral("Start Time:")),
        0, 0);
    times->addWidget(dtStart, 0, 1);
    times->addWidget(
        named(new QLabel(QStringLiteral("End Time:")), "lblEnd", QStringLiteral("End Time:")), 1,
        0);
    times->addWidget(dtEnd, 1, 1);
    times->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wrappedLabel(QStringLiteral("Enter a daily exception to exclude bells from "
                                                  "occuring between two times each day:"),
                                   "lblDaily"));
    layout->addLayout(times);
    layout->addStretch();
    return page;
}

// Builds the selected dates page: a calendar with Add and Remove, the list of dates, and the All
// Day or Between Times frame.
QWidget* ExceptionWizardDialog::buildSelectDatesPage() {
    auto* page = named(new QWidget, "SelectDates", QStringLiteral("Selected Dates"));
    PlannerCalendar2 = named(new QCalendarWidget, "PlannerCalendar2", QStringLiteral("Calendar"));
    PlannerCalendar2->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    PlannerCalendar2->setGridVisible(true);
    connect(PlannerCalendar2, &QCalendarWidget::clicked, this,
            &ExceptionWizardDialog::calendarDayPicked);
    // The second press of a double click arrives as a double-click event, not as a click.
    if (auto* days = PlannerCalendar2->findChild<QAbstractItemView*>()) {
        days->viewport()->installEventFilter(this);
    }

    auto* add =
        named(new QPushButton(QStringLiteral("Add Date")), "btnAdd", QStringLiteral("Add Date"));
    auto* remove = named(new QPushButton(QStringLiteral("Remove Date")), "Button2",
                         QStringLiteral("Remove Date"));
    connect(add, &QPushButton::clicked, this, &ExceptionWizardDialog::addDate);
    connect(remove, &QPushButton::clicked, this, &ExceptionWizardDialog::removeDate);
    rzListBox1 = named(new QListWidget, "rzListBox1", QStringLiteral("Dates to exclude"));

    auto* frame = named(new QGroupBox(QStringLiteral("Time Frame")), "grpTimeFrame",
                        QStringLiteral("Time Frame"));
    rbAll = named(new QRadioButton(QStringLiteral("All Day")), "rbAll", QStringLiteral("All Day"));
    rbBetween = named(new QRadioButton(QStringLiteral("Between Times:")), "rbBetween",
                      QStringLiteral("Between Times"));
    dtsStart = timeField("dtsStart", QStringLiteral("Start time on the selected dates"));
    dtsEnd = timeField("dtsEnd", QStringLiteral("End time on the selected dates"));
    auto* frameLayout = new QGridLayout(frame);
    frameLayout->addWidget(rbAll, 0, 0);
    frameLayout->addWidget(rbBetween, 1, 0);
    frameLayout->addWidget(dtsStart, 1, 1);
    frameLayout->addWidget(dtsEnd, 1, 2);
    // Fires on both the toggle on and the toggle off, so allDay follows rbAll exactly and the time
    // fields' enabled state is refreshed each time.
    connect(rbAll, &QRadioButton::toggled, this, [this](bool on) {
        model_.values.allDay = on;
        showTimeFrame();
    });

    auto* side = new QVBoxLayout;
    side->addWidget(add);
    side->addWidget(remove);
    side->addWidget(rzListBox1, 1);
    auto* top = new QHBoxLayout;
    // The 3:2 stretch gives the calendar most of the row's width.
    top->addWidget(PlannerCalendar2, 3);
    top->addLayout(side, 2);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(wrappedLabel(QStringLiteral("Select dates to exclude bells:"), "lblSelect"));
    layout->addLayout(top, 1);
    layout->addWidget(frame);
    return page;
}

QWidget* ExceptionWizardDialog::buildWeeklyPage() {
    auto* page = named(new QWidget, "Weekly", QStringLiteral("Weekly"));
    auto* group = named(new QGroupBox(QStringLiteral("Alarm Days")), "grpAlarmDays",
                        QStringLiteral("Alarm Days"));
    auto* groupLayout = new QGridLayout(group);
    // Same four-row layout as the bell wizard's weekday boxes: Sunday to Wednesday in column 0,
    // Thursday to Saturday in column 1.
    for (int day = 0; day < 7; ++day) {
        const QString name = QString::fromLatin1(WeekdayNames[day]);
        const QByteArray objectName =
            (QStringLiteral("cb") + name + QStringLiteral("2")).toLatin1();
        weekdayBoxes[day] = named(new QCheckBox(name), objectName.constData(), name);
        groupLayout->addWidget(weekdayBoxes[day], day % 4, day / 4);
    }
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wrappedLabel(
        QStringLiteral("Alarms will be excluded on the selected days of the week."), "lblWeekly"));
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

void ExceptionWizardDialog::buildPage3() {
    auto* page = named(new QWidget, "TabSheet3", QStringLiteral("Exception name"));
    teExceptionName =
        named(new QLineEdit, "teExceptionName", QStringLiteral("Name of the exception"));
    // Input is capped at 80 characters.
    teExceptionName->setMaxLength(80);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(named(new QLabel(QStringLiteral("Enter a name for the exception:")),
                            "lblName", QStringLiteral("Enter a name for the exception:")));
    layout->addWidget(teExceptionName);
    layout->addStretch();
    pgEWiz->addWidget(page);
}

void ExceptionWizardDialog::showNextPage() {
    // Refused before the page's own checks, which would judge the time held before.
    if (TypedField* unreadable = firstUnreadableField(pgEWiz->currentWidget())) {
        messages_->warning(unreadable->problem().toStdString());
        unreadable->setFocus();
        unreadable->selectAll();
        return;
    }
    readControls();
    if (model_.next(*messages_)) {
        accept();
        return;
    }
    showModel();
}

// Copies the controls before stepping back, so values typed on this page are still there when the
// user returns.
void ExceptionWizardDialog::showPreviousPage() {
    readControls();
    model_.previous();
    showModel();
}

// The list is rebuilt from the model afterwards, so it shows whatever the model made of the added
// date.
void ExceptionWizardDialog::addDate() {
    model_.addDate(fromQDate(PlannerCalendar2->selectedDate()));
    showDates();
}

// Only the first selected item is removed. Its row matches the model's date index because
// showDates adds the items in model order.
void ExceptionWizardDialog::removeDate() {
    const QList<QListWidgetItem*> selected = rzListBox1->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    model_.removeDate(rzListBox1->row(selected.first()));
    showDates();
}

// The model decides from the picked day and the current time whether the dates change; the list is
// redrawn only when it reports true.
void ExceptionWizardDialog::calendarDayPicked(const QDate& date) {
    if (model_.calendarPick(fromQDate(date), clock_.now())) {
        showDates();
    }
}

// Handles a left double click on the calendar's day view as a pick, but only when the cell under
// the pointer is the current cell, which is the day the first click selected. The event is always
// passed on, so the calendar still handles it as usual.
bool ExceptionWizardDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* days = PlannerCalendar2->findChild<QAbstractItemView*>();
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (days != nullptr && watched == days->viewport() && mouse->button() == Qt::LeftButton &&
            days->indexAt(mouse->position().toPoint()) == days->currentIndex()) {
            calendarDayPicked(PlannerCalendar2->selectedDate());
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Copies every control into model_.values. When neither Daily nor Weekly is checked, the kind
// falls back to xSelect.
void ExceptionWizardDialog::readControls() {
    ExceptionWizardValues& v = model_.values;
    v.kind = rbDaily->isChecked()    ? ExTypes::xDaily
             : rbWeekly->isChecked() ? ExTypes::xWeekly
                                     : ExTypes::xSelect;
    v.name = teExceptionName->text().toStdString();
    readTime(dtStart, v.dailyStart);
    readTime(dtEnd, v.dailyEnd);
    v.allDay = rbAll->isChecked();
    readTime(dtsStart, v.selectStart);
    readTime(dtsEnd, v.selectEnd);
    for (int day = 0; day < 7; ++day) {
        v.weekdays[static_cast<std::size_t>(day)] = weekdayBoxes[day]->isChecked();
    }
}

// model_.page() counts from 1 while the stack counts from 0. Page 3, the name page, is shown at
// index 2.
void ExceptionWizardDialog::showModel() {
    pgEWiz->setCurrentIndex(static_cast<int>(model_.page()) - 1);
    showKindPage();
    teExceptionName->setText(QString::fromStdString(model_.values.name));
    showTimeFrame();
    btnPrevious->setEnabled(model_.previousEnabled());
    const QString nextCaption = QString::fromStdString(model_.nextCaption());
    btnNext->setText(nextCaption);
    // Screen readers announce what the button shows: "Next" or "Finish".
    btnNext->setAccessibleName(QString(nextCaption).remove(QStringLiteral(">>")).trimmed());
    showDates();
}

// The start and end fields follow the model's rule for this frame, not the radios directly.
void ExceptionWizardDialog::showTimeFrame() {
    dtsStart->setEnabled(model_.selectTimesEnabled());
    dtsEnd->setEnabled(model_.selectTimesEnabled());
}

void ExceptionWizardDialog::showKindPage() {
    Notebook12->setCurrentIndex(notebookPageOf(model_.values.kind));
}

// Clears and refills the list in model order, each date written with dateToStr.
void ExceptionWizardDialog::showDates() {
    rzListBox1->clear();
    for (const TDateTime date : model_.values.dates) {
        rzListBox1->addItem(QString::fromStdString(dateToStr(date)));
    }
}

} // namespace tintora
