// SPDX-License-Identifier: GPL-3.0-or-later
// A date field that takes a whole date typed month first, with a calendar to pick from
#pragma once

#include "ui/typed_field.h"

#include <QDate>

class QToolButton;

namespace tintora {

// A date shown month first as "12/25/2026". It takes "12/25/2026", "1/5/27" and "2026-12-25"
// (readTypedDate); the arrows step the month, day or year under the cursor, and the button
// beside them opens a calendar.
class DateField final : public TypedField {
    Q_OBJECT
public:
    explicit DateField(const QDate& date = QDate(2000, 1, 1), QWidget* parent = nullptr);

    void setDate(const QDate& date);
    // The date typed; an invalid QDate when the text cannot be read.
    QDate date() const;
    QString problem() const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    QString shownForm(const QString& typed) const override;
    QString stepped(const QString& typed, int part, int steps) const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void pickFromCalendar();

    QToolButton* calendarButton_ = nullptr;
};

} // namespace tintora
