// SPDX-License-Identifier: GPL-3.0-or-later
// Messages as modal boxes placed at the owner window's top-left corner
#pragma once

#include "core/messages.h"

#include <string>
#include <vector>

class QWidget;

namespace tintora {

// Messages as modal boxes with their top-left corner at the owner window's top-left corner.
class MessageBoxes final : public Messages {
public:
    explicit MessageBoxes(QWidget* owner)
        : owner_(owner) {}
    void warning(const std::string& text) override;
    void information(const std::string& text) override;
    // OK and Cancel; true for OK.
    bool confirm(const std::string& text) override;

private:
    QWidget* owner_;
};

// One warning box with every text, one per line, that waits for nobody: the caller goes on at
// once and the box closes itself when dismissed.
void showWithoutWaiting(QWidget* owner, const std::vector<std::string>& texts);

} // namespace tintora
