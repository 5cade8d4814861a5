// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the bell file (the old file survives every failure), and a file that may not be read.
#include "bell_file_test_support.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tintora {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

BellTables manyBells(int count) {
    BellTables t;
    t.AlarmCount = count;
    t.Alarms.resize(static_cast<std::size_t>(count) + 2);
    for (int n = 1; n <= count; ++n) {
        t.Alarms[static_cast<std::size_t>(n)].alname = "Bell " + std::to_string(n);
    }
    return t;
}

std::size_t entriesIn(const std::filesystem::path& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) {
        ++n;
    }
    return n;
}

TEST(BellFileWriteToDisk, ReplacesTheFileAndKeepsItsPermissions) {
    TempFolder folder;
    const std::string path = folder.file("tnfile.ini");
    writeBytes(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    test::RecordingMessages messages;
    const BellTables tables = manyBells(3);
    EXPECT_EQ(WriteBellFile(path, tables, messages), 0);
    EXPECT_TRUE(messages.warnings.empty());
    EXPECT_EQ(readBytes(path), BellFileText(tables));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640U);
    EXPECT_EQ(entriesIn(folder.path()), 1U);
}

TEST(BellFileWriteToDisk, PathsThatCannotBeWritten) {
    TempFolder folder;
    writeBytes(folder.file("plain"), "x");
    std::filesystem::create_directory(folder.file("tnfile.ini"));
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {folder.file("missing/tnfile.ini"), "No such file or directory"},
        {folder.file("plain/tnfile.ini"), "Not a directory"},
        {folder.file("tnfile.ini"), "Is a directory"},
    };
    for (const Case& c : cases) {
        test::RecordingMessages messages;
        EXPECT_EQ(WriteBellFile(c.path, manyBells(1), messages), -2) << c.path;
        EXPECT_EQ(messages.warnings,
                  std::vector<std::string>{"Warning: Unable to open " + c.path + ":" + c.reason});
    }
    EXPECT_EQ(entriesIn(folder.path()), 2U); // no temporary file left behind
}

// Runs `act` in a child process prepared by `restrict` and returns the messages the child got;
// the child fails the test unless `act` returned true.
template <typename Restrict, typename Act>
std::string warningsInChild(Restrict restrict, Act act) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        restrict();
        test::RecordingMessages messages;
        const bool asExpected = act(messages);
        for (const std::string& m : messages.warnings) {
            [[maybe_unused]] const auto n = ::write(pipeFds[1], m.data(), m.size());
        }
        ::_exit(asExpected ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string reported;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        reported.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child did not fail as expected";
    return reported;
}

// Writes the tables in a child process prepared by `restrict`; WriteBellFile must fail there.
template <typename Restrict>
std::string failedWriteInChild(const std::string& path, const BellTables& tables,
                               Restrict restrict) {
    return warningsInChild(
        restrict, [&](Messages& messages) { return WriteBellFile(path, tables, messages) == -2; });
}

// Root reads any file, so a root child drops to "nobody".
void dropRoot() {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        ::_exit(2);
    }
}

// A full disk, made real for root too: the child's file size limit is smaller than the new
// file, so its writes fail with EFBIG.
TEST(BellFileWriteToDisk, AFullDiskLeavesTheOldFileUntouched) {
    TempFolder folder;
    const std::string path = folder.file("tnfile.ini");
    const std::string old = BellFileText(manyBells(1));
    writeBytes(path, old);
    const std::string reported = failedWriteInChild(path, manyBells(2000), [] {
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_IGN);
    });
    EXPECT_EQ(reported, "Warning: Unable to open " + path + ":File too large");
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(entriesIn(folder.path()), 1U);
}

// A read-only folder; root ignores folder permissions, so the child drops root.
TEST(BellFileWriteToDisk, AReadOnlyFolderLeavesTheOldFileUntouched) {
    TempFolder folder;
    const std::string path = folder.file("tnfile.ini");
    writeBytes(path, "old");
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    const std::string reported = failedWriteInChild(path, manyBells(1), dropRoot);
    ::chmod(folder.path().c_str(), 0755);
    EXPECT_EQ(reported, "Warning: Unable to open " + path + ":Permission denied");
    EXPECT_EQ(readBytes(path), "old");
    EXPECT_EQ(entriesIn(folder.path()), 1U);
}

// A bell file the program may not read (mode 000) says why, naming the file.
TEST(BellFileReadFromDisk, AFileThatMayNotBeReadSaysWhy) {
    TempFolder folder;
    const std::string path = folder.file("tnfile.ini");
    writeBytes(path, BellFileText(manyBells(1)));
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    const std::string reported = warningsInChild(dropRoot, [&](Messages& messages) {
        BellTables tables;
        return ReadBellFile(path, tables, messages) == 254;
    });
    EXPECT_EQ(reported, "Bell file " + path + " cannot be opened: Permission denied");
}

} // namespace
} // namespace tintora
