// SPDX-License-Identifier: GPL-3.0-or-later
// The bar under the pages: the stop control of a ringing bell and the caption beside it.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

class QToolButton;

namespace tintora {

class ElidedLabel;

class StopBar final : public QWidget {
    Q_OBJECT
public:
    StopBar();

    void showStopControl(bool shown, bool enabled);
    void setCaption(const std::string& text);

    // The stop control was pressed.
    std::function<void()> stopPressed;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitCaption();

    QToolButton* MediaPlayer1 = nullptr;
    ElidedLabel* Label12 = nullptr;
};

} // namespace tintora
