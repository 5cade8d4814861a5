// SPDX-License-Identifier: GPL-3.0-or-later
// A text field with up/down arrows that takes any text; pages refuse non-numbers themselves
#pragma once

#include <QAbstractSpinBox>

namespace tintora {

// A text field with up/down arrows. It takes any text, so a page can refuse what is not a whole
// number with its own message; the arrows step a whole number within the range.
class SpinEdit final : public QAbstractSpinBox {
    Q_OBJECT
public:
    SpinEdit(int minimum, int maximum, const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);
    void setMaximum(int maximum);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int minimum_;
    int maximum_;
};

} // namespace tintora
