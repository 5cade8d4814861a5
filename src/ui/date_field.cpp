// SPDX-License-Identifier: GPL-3.0-or-later
// A date field that takes a whole date typed month first, with a calendar to pick from
#include "ui/date_field.h"

#include "ui/typed_time.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QToolButton>

namespace tintora {
namespace {

// No leading zeros and a four-digit year: 5 January 2027 reads "1/5/2027".
QString dateText(const QDate& date) {
    return date.toString(QStringLiteral("M/d/yyyy"));
}

} // namespace

DateField::DateField(const QDate& date, QWidget* parent)
    : TypedField(parent)
    , calendarButton_(new QToolButton(this)) {
    calendarButton_->setObjectName(QStringLiteral("btnCalendar"));
    calendarButton_->setAccessibleName(QStringLiteral("Choose from a calendar"));
    calendarButton_->setToolTip(calendarButton_->accessibleName());
    // Without focus the button leaves the keyboard in the text, and the arrow cursor replaces the
    // text cursor over it.
    calendarButton_->setArrowType(Qt::DownArrow);
    calendarButton_->setFocusPolicy(Qt::NoFocus);
    calendarButton_->setCursor(Qt::ArrowCursor);
    connect(calendarButton_, &QToolButton::clicked, this, &DateField::pickFromCalendar);
    setDate(date);
}

void DateField::setDate(const QDate& date) {
    setShownText(dateText(date));
}

QDate DateField::date() const {
    // Text that cannot be read gives a default QDate, which is invalid, so problem() reports it.
    return readTypedDate(text()).value_or(QDate());
}

QString DateField::problem() const {
    if (date().isValid()) {
        return {};
    }
    // The text quoted is the field's text with surrounding spaces trimmed.
    return QStringLiteral("\"%1\" is not a date. Please type the month, the day and the year, "
                          "such as 12/25/2026.")
        .arg(text().trimmed());
}

QSize DateField::sizeHint() const {
    QSize hint = TypedField::sizeHint();
    // Room for the widest usual date plus a space and 40 pixels, and one field height more for the
    // square calendar button.
    hint.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("12/30/2000 ")) + 40 +
                  hint.height());
    return hint;
}

QString DateField::shownForm(const QString& typed) const {
    const auto date = readTypedDate(typed);
    return date ? dateText(*date) : QString();
}

// Parts count the shown segments: 0 month, 1 day, and anything else the year. QDate keeps the day
// valid, so 1/31/2026 one month on is 2/28/2026.
QString DateField::stepped(const QString& typed, int part, int steps) const {
    const auto date = readTypedDate(typed);
    if (!date) {
        return {};
    }
    switch (part) {
    case 0:
        return dateText(date->addMonths(steps));
    case 1:
        return dateText(date->addDays(steps));
    default:
        return dateText(date->addYears(steps));
    }
}

void DateField::resizeEvent(QResizeEvent* event) {
    TypedField::resizeEvent(event);
    // The button sits inside the field, just left of the arrows.
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QRect arrows =
        style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, this);
    // A 2-pixel margin above and below: a 30-pixel field gets a 26-pixel button at y = 2, ending 1
    // pixel left of the arrows.
    const int side = height() - 4;
    calendarButton_->setGeometry(arrows.left() - side - 1, 2, side, side);
    // The right margin keeps typed text from running under the button.
    lineEdit()->setTextMargins(0, 0, side + 2, 0);
}

void DateField::pickFromCalendar() {
    // Qt::Popup closes the calendar on a click outside it, and WA_DeleteOnClose deletes it then or
    // after a pick.
    auto* calendar = new QCalendarWidget(this);
    calendar->setObjectName(QStringLiteral("calDateField"));
    calendar->setAccessibleName(accessibleName());
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    // For text that cannot be read the calendar keeps its own default selection.
    if (date().isValid()) {
        calendar->setSelectedDate(date());
    }
    // A click on a day, or Enter on the day chosen with the arrow keys.
    const auto pick = [this, calendar](const QDate& picked) {
        setDate(picked);
        calendar->close();
    };
    connect(calendar, &QCalendarWidget::clicked, this, pick);
    connect(calendar, &QCalendarWidget::activated, this, pick);
    // Opens just below the field's bottom-left corner.
    calendar->move(mapToGlobal(QPoint(0, height())));
    calendar->show();
}

} // namespace tintora
