// SPDX-License-Identifier: GPL-3.0-or-later
// A text field with up/down arrows that step a whole number within a range
#include "spin_edit.h"

#include <QLineEdit>
#include <algorithm>

namespace tintora {

SpinEdit::SpinEdit(int minimum, int maximum, const QString& text, QWidget* parent)
    : QAbstractSpinBox(parent)
    , minimum_(minimum)
    , maximum_(maximum) {
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    // Room for the longest number of any range it is used with, plus the arrows.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 32);
    setText(text);
}

void SpinEdit::setText(const QString& text) {
    lineEdit()->setText(text);
}

void SpinEdit::setMaximum(int maximum) {
    maximum_ = maximum;
}

QValidator::State SpinEdit::validate(QString& /*input*/, int& /*pos*/) const {
    return QValidator::Acceptable;
}

void SpinEdit::fixup(QString& /*input*/) const {}

void SpinEdit::stepBy(int steps) {
    bool whole = false;
    const qlonglong current = text().trimmed().toLongLong(&whole);
    const qlonglong stepped = whole ? current + steps : minimum_;
    lineEdit()->setText(QString::number(std::clamp<qlonglong>(stepped, minimum_, maximum_)));
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
    if (!isEnabled()) {
        return StepNone;
    }
    return StepUpEnabled | StepDownEnabled;
}

} // namespace tintora
