// SPDX-License-Identifier: GPL-3.0-or-later
// Messages for tintora-cli: the reader's messages printed one per line on stderr
#pragma once

#include "core/messages.h"

#include <cstdio>
#include <string>

namespace tintora::cli {

// The reader's messages, one per line on stderr, in the order the program would show them.
class StderrMessages final : public Messages {
public:
    void warning(const std::string& text) override { print(text); }
    void information(const std::string& text) override { print(text); }
    bool confirm(const std::string& text) override {
        print(text);
        return false;
    }

private:
    static void print(const std::string& text) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
};

} // namespace tintora::cli
