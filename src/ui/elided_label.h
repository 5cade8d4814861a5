// SPDX-License-Identifier: GPL-3.0-or-later
// A one-line label that ends a text too long for it with "…" and shows the whole as its tip
#pragma once

#include <QLabel>

namespace tintora {

// A one-line label for texts that may be longer than the room it gets (a status line, a
// message in the status bar): what does not fit is cut at the end with "…", so the text's
// beginning stays readable, and the pointer resting on it shows the whole text as a tooltip.
class ElidedLabel final : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The part of the text the label shows at its present width.
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tintora
