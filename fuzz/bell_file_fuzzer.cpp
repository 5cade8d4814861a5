// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the bell file reader: any bytes must read without a crash, a hang or
// unbounded memory, and what was read must write out as a file that reads back the same.
#include "core/bell_file.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class NoMessages final : public tintora::Messages {
public:
    void warning(const std::string&) override {}
    void information(const std::string&) override {}
    bool confirm(const std::string&) override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NoMessages messages;
    tintora::BellTables first;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (tintora::ReadBellBytes(bytes, first, messages) != 0) {
        return 0;
    }
    // The written form is canonical: reading it and writing again gives the same text.
    const std::string text = tintora::BellFileText(first);
    tintora::BellTables second;
    if (tintora::ReadBellBytes(text, second, messages) != 0 ||
        tintora::BellFileText(second) != text) {
        __builtin_trap();
    }
    return 0;
}
