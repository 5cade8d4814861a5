#pragma once

#include "core/messages.h"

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

} // namespace tintora
