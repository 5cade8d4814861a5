// SPDX-License-Identifier: GPL-3.0-or-later
// The bar under the pages: the stop control of a ringing bell and the caption beside it.
#include "shell/stop_bar.h"

#include "ui/elided_label.h"
#include "ui/named_widget.h"

#include <QToolButton>
#include <algorithm>

namespace tintora {

StopBar::StopBar() {
    named(this, QStringLiteral("pnStopBar"), QStringLiteral("Active bell"));
    setFixedHeight(26);
    MediaPlayer1 =
        named(new QToolButton(this), QStringLiteral("MediaPlayer1"), QStringLiteral("Stop bell"));
    MediaPlayer1->setIcon(QIcon(QStringLiteral(":/tintora/icons/stop.svg")));
    MediaPlayer1->setToolTip(QStringLiteral("Stop"));
    MediaPlayer1->setGeometry(8, 2, 28, 22);
    MediaPlayer1->hide();
    connect(MediaPlayer1, &QToolButton::clicked, this, [this] {
        if (stopPressed) {
            stopPressed();
        }
    });
    Label12 = named(new ElidedLabel(this), QStringLiteral("Label12"), QStringLiteral("Status"));
    Label12->setGeometry(8, 4, 0, 18);
}

void StopBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitCaption();
}

void StopBar::fitCaption() {
    // The caption ends at the bar's right edge, where a long one is cut with its whole text as
    // the tooltip.
    Label12->resize(std::max(0, width() - Label12->x() - 8), Label12->height());
}

void StopBar::showStopControl(bool shown, bool enabled) {
    MediaPlayer1->setVisible(shown);
    MediaPlayer1->setEnabled(enabled);
    // The caption moves right of the stop control while it shows.
    Label12->move(shown ? 42 : 8, Label12->y());
    fitCaption();
}

void StopBar::setCaption(const std::string& text) {
    Label12->setText(QString::fromStdString(text));
}

} // namespace tintora
