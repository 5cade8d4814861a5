// SPDX-License-Identifier: GPL-3.0-or-later
// A time-of-day field that takes a whole time typed the way people type it
#include "ui/time_field.h"

#include "ui/typed_time.h"

#include <QLocale>
#include <algorithm>

namespace tintora {
namespace {

// The C locale keeps the digits and the "AM"/"PM" marks the same whatever the user's locale is,
// and "hh" with "AP" gives a zero-padded 12-hour hour, so 20:40 is shown as "08:40:00 PM".
QString timeText(const QTime& time) {
    return QLocale::c().toString(time, QStringLiteral("hh:mm:ss AP"));
}

} // namespace

TimeField::TimeField(const QTime& time, QWidget* parent)
    : TypedField(parent) {
    setTime(time);
}

void TimeField::setTime(const QTime& time) {
    // set_ keeps the time exactly as given, fractions of a second included, though the shown text
    // drops them; time() hands it back for as long as the text still matches.
    set_ = time;
    setShownText(timeText(time));
}

QTime TimeField::time() const {
    // The text equals what set_ would show only when the user has not changed it; any edit, even
    // to an equal time in another form such as "20:40", is read again from the text.
    if (text() == timeText(set_)) {
        return set_;
    }
    return readTypedTime(text()).value_or(QTime());
}

QString TimeField::problem() const {
    // problem() is empty exactly when the text reads as a valid time, which is how
    // firstUnreadableField picks this field out.
    if (time().isValid()) {
        return {};
    }
    return QStringLiteral("\"%1\" is not a time of day. Please type a time such as 8:40 AM, "
                          "8:40 PM or 20:40.")
        .arg(text().trimmed());
}

QSize TimeField::sizeHint() const {
    QSize hint = TypedField::sizeHint();
    // The width fits the widest shown form, "00:00:00 AM " plus a fixed 40, and the height comes
    // from the base class.
    hint.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("00:00:00 AM ")) + 40);
    return hint;
}

QString TimeField::shownForm(const QString& typed) const {
    const auto time = readTypedTime(typed);
    // An empty result tells tidyText to leave unreadable text as typed.
    return time ? timeText(*time) : QString();
}

QString TimeField::stepped(const QString& typed, int part, int steps) const {
    const auto time = readTypedTime(typed);
    if (!time) {
        return {};
    }
    // Hours, minutes, seconds, then AM/PM, which moves by twelve hours.
    static const int seconds[] = {3600, 60, 1, 12 * 3600};
    // The part is clamped to 3, and addSecs wraps round midnight: with the cursor after the space
    // in "11:30:00 PM", part is 3 and one step up gives 11:30:00 AM; in "08:40:00 PM" with the
    // cursor in the minutes, part 1 and -2 steps give "08:38:00 PM".
    return timeText(time->addSecs(seconds[std::min(part, 3)] * steps));
}

} // namespace tintora
