// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the bell file at start-up.
#include "bell_file_opening.h"

#include "bell_file.h"
#include "bell_file_lock.h"
#include "files.h"

#include <filesystem>
#include <system_error>

namespace tintora {
namespace {

// Counts the warnings it passes on, so the caller knows the file was not read cleanly.
class CountingMessages final : public Messages {
public:
    // Passes every message through to the wrapped Messages; only warnings are counted, information
    // and questions are not.
    explicit CountingMessages(Messages& inner)
        : inner_(inner) {}
    void warning(const std::string& text) override {
        ++warnings;
        inner_.warning(text);
    }
    void information(const std::string& text) override { inner_.information(text); }
    bool confirm(const std::string& text) override { return inner_.confirm(text); }

    int warnings = 0;

private:
    Messages& inner_;
};

} // namespace

int ReadBellFileKeepingDamaged(const std::string& path, BellTables& tables, Messages& messages,
                               std::string& problem) {
    CountingMessages counted(messages);
    const int result = ReadBellFile(path, tables, counted);
    // 255 means the first line was wrong; 0 with warnings means some values were not taken. Either
    // way the next write would lose what the tables did not take, so the file is copied aside; 254
    // copies nothing.
    if (result == 255 || (result == 0 && counted.warnings > 0)) {
        const std::string copy = keepCopyOfDamagedFile(path);
        problem =
            "Bell file " + path + " was not read cleanly; " +
            (copy.empty() ? "no copy of it could be kept" : "its original is kept as " + copy);
    }
    return result;
}

OpenedBellFile OpenBellFile(const std::string& path, BellTables& tables, Messages& messages) {
    OpenedBellFile opened;
    // Held until return, so no other writer changes the file between the existence check, the read
    // and any rewrite.
    const BellFileLock lock(path);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        opened.created = true;
        WriteBellFile(path, tables, messages);
        return opened;
    }
    const int result = ReadBellFileKeepingDamaged(path, tables, messages, opened.problem);
    if (result != 0) {
        // A partly filled table from a failed read is dropped, so the program starts with no bells
        // rather than some.
        tables = BellTables{};
        opened.read = false;
        return opened;
    }
    if (tables.FileVersion < 1.0) {
        WriteBellFile(path, tables, messages);
    }
    return opened;
}

} // namespace tintora
