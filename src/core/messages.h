// SPDX-License-Identifier: GPL-3.0-or-later
// Interface for modal messages the user must see: warnings, information, yes/no questions
#pragma once

#include <string>

namespace tintora {

// Modal messages the user must see. The program shows them as message boxes; tests record
// them so every text is asserted exactly.
class Messages {
public:
    virtual ~Messages() = default;
    virtual void warning(const std::string& text) = 0;
    virtual void information(const std::string& text) = 0;
    // A yes/no question; true for yes.
    virtual bool confirm(const std::string& text) = 0;
};

} // namespace tintora
