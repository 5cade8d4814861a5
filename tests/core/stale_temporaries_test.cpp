// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up's clearing of leftover temporary files: only its own names, only old ones.
#include "core/stale_temporaries.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace tintora {
namespace {

namespace fs = std::filesystem;

TEST(StaleTemporaries, RemovesOnlyItsOwnOldTemporaryFiles) {
    char pattern[] = "/tmp/tintora-stale-XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    const auto twoHoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
    const auto make = [&](const std::string& name, bool old) {
        std::ofstream(dir / name) << "x";
        if (old) {
            fs::last_write_time(dir / name, twoHoursAgo);
        }
    };
    make(".tintora-a1B2c3", true);  // an interrupted write: goes
    make(".tintora-Zz9Yy8", true);  // goes
    make(".tintora-q7W8e9", false); // a write that may be under way: stays
    make(".tintora-abc", true);     // not its pattern: stays
    make(".tintora-a1B2c3.bak", true);
    make("tintora-a1B2c3", true);
    make("tnfile.ini", true);
    fs::create_directory(dir / ".tintora-dir123"); // a folder is never removed
    fs::create_directories(dir / "sub");
    make("sub/.tintora-x1y2z3", true); // nor anything below the folder

    EXPECT_EQ(removeStaleTemporaries(dir.string()), 2);
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        left.push_back(fs::relative(entry.path(), dir).string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{
                        ".tintora-a1B2c3.bak", ".tintora-abc", ".tintora-dir123", ".tintora-q7W8e9",
                        "sub", "sub/.tintora-x1y2z3", "tintora-a1B2c3", "tnfile.ini"}));
    EXPECT_EQ(removeStaleTemporaries((dir / "missing").string()), 0);
    fs::remove_all(dir);
}

} // namespace
} // namespace tintora
