// SPDX-License-Identifier: GPL-3.0-or-later
// A text field with up/down arrows that takes a whole value typed the way people type it
#include "ui/typed_field.h"

#include <QLineEdit>
#include <algorithm>

namespace tintora {

TypedField::TypedField(QWidget* parent)
    : QAbstractSpinBox(parent) {
    // validate() always says Acceptable, so the field itself never rejects what is typed; reading
    // and refusing are left to problem().
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    // When editing ends, readable text is rewritten in the field's own form.
    connect(this, &QAbstractSpinBox::editingFinished, this, &TypedField::tidyText);
}

QValidator::State TypedField::validate(QString& /*input*/, int& /*pos*/) const {
    return QValidator::Acceptable;
}

// There is nothing to fix up, since every input is already Acceptable.
void TypedField::fixup(QString& /*input*/) const {}

void TypedField::stepBy(int steps) {
    const QString typed = text();
    const int cursor = lineEdit()->cursorPosition();
    static const QString separators = QStringLiteral(":/- ");
    int part = 0;
    // The part is the count of ":/- " characters before the cursor: in "08:40:00 PM" with the
    // cursor at 4 it is 1 (minutes), and in "12/25/2026" after the second '/' it is 2.
    for (int i = 0; i < cursor && i < typed.size(); ++i) {
        part += separators.contains(typed.at(i)) ? 1 : 0;
    }
    const QString next = stepped(typed, part, steps);
    // Unreadable text is left alone, and the arrows then do nothing.
    if (next.isEmpty()) {
        return;
    }
    setShownText(next);
    // The cursor stays where it was, cut to the new length, so repeated presses keep stepping the
    // same part.
    lineEdit()->setCursorPosition(std::min(cursor, static_cast<int>(next.size())));
}

QAbstractSpinBox::StepEnabled TypedField::stepEnabled() const {
    // Both arrows are on whenever the field is enabled; any wrapping is left to stepped().
    return isEnabled() ? (StepUpEnabled | StepDownEnabled) : StepNone;
}

void TypedField::setShownText(const QString& text) {
    lineEdit()->setText(text);
}

void TypedField::tidyText() {
    const QString shown = shownForm(text());
    // Only readable text that differs from its shown form is rewritten; unreadable text stays for
    // problem() to report.
    if (!shown.isEmpty() && shown != text()) {
        setShownText(shown);
    }
}

TypedField* firstUnreadableField(const QWidget* area) {
    for (TypedField* field : area->findChildren<TypedField*>()) {
        // Disabled fields and fields hidden within the area are skipped; isVisibleTo judges
        // visibility relative to the area, even while the area itself is hidden. The first match
        // in findChildren order is returned.
        if (field->isEnabled() && field->isVisibleTo(area) && !field->problem().isEmpty()) {
            return field;
        }
    }
    return nullptr;
}

} // namespace tintora
