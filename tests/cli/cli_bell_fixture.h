// SPDX-License-Identifier: GPL-3.0-or-later
// A bell file in a temporary folder for the bell and exception commands, and what they left in it.
#pragma once

#include "cli_process.h"
#include "core/bell_file.h"
#include "editors/bell_wizard_fixtures.h"
#include "support/recording_messages.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tintora::test {

class BellFileFolder : public ::testing::Test {
protected:
    // The wizard's tests' bells "Daily" and "Weekly", as their flow test has them.
    void SetUp() override {
        writeBells(tablesWithBells({sampleBell(AlTypes::Daily), sampleBell(AlTypes::Weekly)}));
    }

    std::string bellFile() const { return folder / "tnfile.ini"; }
    void writeBells(const BellTables& tables) const {
        RecordingMessages messages;
        ASSERT_EQ(WriteBellFile(bellFile(), tables, messages), 0);
    }
    BellTables bells() const {
        BellTables tables;
        RecordingMessages messages;
        EXPECT_EQ(ReadBellFile(bellFile(), tables, messages), 0);
        return tables;
    }
    // tintora-cli WORDS... on this folder's bell file.
    CliRun cli(std::vector<std::string> args) const {
        args.insert(args.end(), {"--file", bellFile()});
        return runCli(args);
    }

    TempFolder folder;
};

} // namespace tintora::test
