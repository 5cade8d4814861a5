// SPDX-License-Identifier: GPL-3.0-or-later
// Finds this program's leftover temporary files by name and age and removes them.
#include "core/stale_temporaries.h"

#include "core/files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace tintora {
namespace {

// A name matches only when it is the prefix followed by exactly six characters that std::isalnum
// accepts, so the prefix plus "a1B2c3" passes while the prefix plus "a1B2c" or "a1B2c!" fails.
bool isOwnTemporaryName(const std::string& name) {
    const std::string prefix = TemporaryFilePrefix;
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

} // namespace

int removeStaleTemporaries(const std::string& folder, std::chrono::seconds maxAge) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The error_code form reports a missing or unreadable folder without throwing; such a folder
    // gives 0.
    fs::directory_iterator entries(folder, error);
    if (error) {
        return 0;
    }
    // A file is stale when it was last written before this moment; with the default of one hour, a
    // file written 61 minutes ago goes and one written 59 minutes ago stays.
    const auto cutoff = fs::file_time_type::clock::now() - maxAge;
    int removed = 0;
    for (const fs::directory_entry& entry : entries) {
        // directory_entry::is_regular_file follows links, so links are refused separately by
        // is_symlink. A check that fails reports false through the shared error code and skips the
        // entry.
        if (!isOwnTemporaryName(entry.path().filename().string()) ||
            !entry.is_regular_file(error) || entry.is_symlink(error)) {
            continue;
        }
        const auto written = entry.last_write_time(error);
        // A file counts only when remove returns true, so one that vanished meanwhile or could not
        // be removed is left out of the total.
        if (!error && written < cutoff && fs::remove(entry.path(), error)) {
            ++removed;
        }
    }
    return removed;
}

} // namespace tintora
