// SPDX-License-Identifier: GPL-3.0-or-later
// A time-of-day field that takes a whole time typed the way people type it
#pragma once

#include "ui/typed_field.h"

#include <QTime>

namespace tintora {

// A time of day shown as "08:40:00 AM". It takes "8:40", "8:40 PM", "20:40", "0840" and the like
// (readTypedTime); the arrows step the hour, minute or second under the cursor, or AM and PM.
class TimeField final : public TypedField {
    Q_OBJECT
public:
    explicit TimeField(const QTime& time = QTime(0, 0), QWidget* parent = nullptr);

    void setTime(const QTime& time);
    // The time the field shows: the one last set while its text is unchanged (seconds' fractions
    // kept), else the time typed; an invalid QTime when the text cannot be read.
    QTime time() const;
    QString problem() const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    QString shownForm(const QString& typed) const override;
    QString stepped(const QString& typed, int part, int steps) const override;

private:
    QTime set_;
};

} // namespace tintora
