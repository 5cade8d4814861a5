// SPDX-License-Identifier: GPL-3.0-or-later
// Messages kept for later, when nobody can be shown them yet or they are to be folded into one.
#pragma once

#include "messages.h"

#include <string>
#include <vector>

namespace tintora {

// Keeps every text in order; a question is kept and answered no.
class KeptMessages final : public Messages {
public:
    void warning(const std::string& text) override { texts.push_back(text); }
    void information(const std::string& text) override { texts.push_back(text); }
    bool confirm(const std::string& text) override {
        texts.push_back(text);
        return false;
    }

    std::vector<std::string> texts;
};

} // namespace tintora
