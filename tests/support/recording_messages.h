// SPDX-License-Identifier: GPL-3.0-or-later
// Messages that record every text, with confirmations answered as the test chose
#pragma once

#include "core/messages.h"

#include <string>
#include <vector>

namespace tintora::test {

// Records every message; confirmations get the answer the test chose.
class RecordingMessages final : public Messages {
public:
    void warning(const std::string& text) override { warnings.push_back(text); }
    void information(const std::string& text) override { informations.push_back(text); }
    bool confirm(const std::string& text) override {
        confirmations.push_back(text);
        return confirmAnswer;
    }

    std::vector<std::string> warnings;
    std::vector<std::string> informations;
    std::vector<std::string> confirmations;
    bool confirmAnswer = true;
};

} // namespace tintora::test
