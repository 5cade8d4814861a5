#include "commands.h"
#include "core/bell_file.h"

#include <cstdio>
#include <string>

namespace tintora::cli {
namespace {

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

} // namespace

int runRead(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: tintora-cli read PATH\n", stderr);
        return 2;
    }
    BellTables tables;
    StderrMessages messages;
    const int result = ReadBellFile(argv[1], tables, messages);
    if (result != 0) {
        return result;
    }
    const std::string text = BellFileText(tables);
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::perror("tintora-cli read");
        return 1;
    }
    return 0;
}

} // namespace tintora::cli
