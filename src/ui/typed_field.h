// SPDX-License-Identifier: GPL-3.0-or-later
// A text field with up/down arrows that takes a whole value typed the way people type it
#pragma once

#include <QAbstractSpinBox>
#include <QString>

namespace tintora {

// A field that takes any text, as a line edit does, rather than one section at a time: a time
// or a date is typed whole, however the user writes it. When editing ends, text that can be
// read is shown in the field's own form; text that cannot stays as typed, so that the page can
// refuse it with a message instead of guessing another value. The arrows step the part of the
// value under the cursor.
class TypedField : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit TypedField(QWidget* parent = nullptr);

    // Why the text cannot be read, for a message; empty when it can.
    virtual QString problem() const = 0;

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    // The text as typed in the field's own form; empty when it cannot be read.
    virtual QString shownForm(const QString& typed) const = 0;
    // The value in the field's own form stepped by `steps` in the part at `part` (the number of
    // separators before the cursor); empty when the text cannot be read.
    virtual QString stepped(const QString& typed, int part, int steps) const = 0;
    void setShownText(const QString& text);

private:
    void tidyText();
};

// The first enabled field shown inside `area` (a page) whose text cannot be read, or null.
TypedField* firstUnreadableField(const QWidget* area);

} // namespace tintora
