// SPDX-License-Identifier: GPL-3.0-or-later
// The help finds the user guide beside the program, installed or in the build tree.
#include "shell/user_guide.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tintora {
namespace {

TEST(UserGuide, LiesInTheShareFolderBesideThePrograms) {
    const struct {
        const char* program;
        const char* guide;
    } cases[] = {
        {"/usr/bin/tintora", "/usr/share/doc/tintora/html/index.html"},
        {"/usr/local/bin/tintora", "/usr/local/share/doc/tintora/html/index.html"},
        {"/home/u/tintora/build/bin/tintora",
         "/home/u/tintora/build/share/doc/tintora/html/index.html"},
        {"/opt/tintora/bin/../bin/tintora", "/opt/tintora/share/doc/tintora/html/index.html"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(userGuidePath(c.program), c.guide) << c.program;
    }
}

TEST(UserGuide, TheBuiltProgramFindsTheBuiltGuide) {
    const std::filesystem::path guide = userGuidePath(TINTORA_PROGRAM);
    EXPECT_TRUE(std::filesystem::is_regular_file(guide)) << guide;
    // The pictures come with the pages.
    EXPECT_TRUE(std::filesystem::is_regular_file(guide.parent_path() / "main-window-schedule.png"));
}

} // namespace
} // namespace tintora
