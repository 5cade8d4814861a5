// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the exception dialog tests: message recording, named children, modal handling
#pragma once

#include "core/messages.h"
#include "support/recording_messages.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tintora::test {

// Records each message together with the window it was raised over.
class WindowRecordingMessages final : public Messages {
public:
    WindowRecordingMessages(RecordingMessages& to, std::vector<std::string>& owners,
                            QWidget* window)
        : to_(to)
        , owners_(owners)
        , window_(window) {}
    void warning(const std::string& text) override {
        owners_.push_back(window_->objectName().toStdString());
        to_.warning(text);
    }
    void information(const std::string& text) override {
        owners_.push_back(window_->objectName().toStdString());
        to_.information(text);
    }
    bool confirm(const std::string& text) override { return to_.confirm(text); }

private:
    RecordingMessages& to_;
    std::vector<std::string>& owners_;
    QWidget* window_;
};

// The named child, failing the test when it is missing.
template <typename W>
W* child(QWidget* parent, const char* name) {
    W* found = parent->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no control " << name;
    return found;
}

// True when every control of `window` (not the inner parts of calendars and spin boxes) has an
// objectName and an accessible name; each one missing is reported.
inline bool everyControlNamed(QWidget* window) {
    bool named = true;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const bool isControl =
            control->inherits("QAbstractButton") || control->inherits("QLineEdit") ||
            control->inherits("QAbstractSpinBox") || control->inherits("QListWidget") ||
            control->inherits("QCalendarWidget") || control->inherits("QGroupBox");
        bool innerPart = false;
        for (QWidget* up = control->parentWidget(); up && up != window; up = up->parentWidget()) {
            innerPart =
                innerPart || up->inherits("QCalendarWidget") || up->inherits("QAbstractSpinBox");
        }
        if (isControl && !innerPart &&
            (control->objectName().isEmpty() || control->accessibleName().isEmpty())) {
            ADD_FAILURE() << "unnamed " << control->metaObject()->className() << " "
                          << control->objectName().toStdString();
            named = false;
        }
    }
    return named;
}

// Runs `act` on the modal dialog of type D as soon as one is open (the next exec()).
template <typename D>
void whenModalOpens(std::function<void(D*)> act, int triesLeft = 500) {
    QTimer::singleShot(10, [act, triesLeft] {
        if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
            act(dialog);
        } else if (triesLeft > 0) {
            whenModalOpens<D>(act, triesLeft - 1);
        } else {
            ADD_FAILURE() << "the dialog did not open";
        }
    });
}

} // namespace tintora::test
