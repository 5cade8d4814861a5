// SPDX-License-Identifier: GPL-3.0-or-later
// Messages for tintora-cli: the reader's messages printed one per line on stderr
#pragma once

#include "core/messages.h"

#include <cstdio>
#include <string>
#include <utility>

namespace tintora::cli {

// The reader's messages, one per line on stderr, in the order the program would show them;
// each after `prefix` ("tintora-cli COMMAND: " where the line must say who speaks).
class StderrMessages final : public Messages {
public:
    explicit StderrMessages(std::string prefix = {})
        : prefix_(std::move(prefix)) {}

    void warning(const std::string& text) override { print(text); }
    void information(const std::string& text) override { print(text); }
    bool confirm(const std::string& text) override {
        print(text);
        return false;
    }

private:
    void print(const std::string& text) const {
        const std::string line = prefix_ + text + '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }

    std::string prefix_;
};

} // namespace tintora::cli
