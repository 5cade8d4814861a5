// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the file helpers: whole-file reads and copies of damaged files under a free name
#include "core/files.h"
#include "support/temp_folder.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace tintora {
namespace {

namespace fs = std::filesystem;

// Opens in binary mode so CR LF pairs and control bytes come back unchanged; a file that cannot be
// opened gives an empty string.
std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The second call finds ".bad" taken and moves on to ".bad.2"; each copy keeps the bytes it had
// when copied, and the original stays in place with its latest content.
TEST(DamagedCopy, KeepsEveryCopyUnderTheFirstFreeName) {
    const test::TempFolder dir;
    const fs::path file = dir / "tnfile.ini";
    std::ofstream(file, std::ios::binary) << "first\r\n\x01\x02";
    EXPECT_EQ(keepCopyOfDamagedFile(file.string()), file.string() + ".bad");
    std::ofstream(file, std::ios::binary) << "second";
    EXPECT_EQ(keepCopyOfDamagedFile(file.string()), file.string() + ".bad.2");

    EXPECT_EQ(contentOf(file.string() + ".bad"), "first\r\n\x01\x02");
    EXPECT_EQ(contentOf(file.string() + ".bad.2"), "second");
    EXPECT_EQ(contentOf(file), "second");
}

TEST(ReadWholeFile, GivesTheBytesOrWhyNot) {
    const test::TempFolder dir;
    // The length 5 keeps the embedded NUL and the byte after it, which constructing from a plain C
    // string would cut off at the NUL.
    const std::string bytes("x\r\n\0y", 5);
    std::ofstream(dir / "a.ini", std::ios::binary) << bytes;
    EXPECT_EQ(readWholeFile(dir / "a.ini").bytes, bytes);
    EXPECT_EQ(readWholeFile(dir / "missing.ini").error, ENOENT);
    // A folder is not refused as missing: it has no bytes and reports EISDIR instead of ENOENT.
    const WholeFile folder = readWholeFile(dir.path());
    EXPECT_FALSE(folder.bytes);
    EXPECT_EQ(folder.error, EISDIR);
}

TEST(DamagedCopy, NothingToCopyGivesNoName) {
    // When the source cannot be read, no copy is made and the empty string stands for "no name".
    EXPECT_EQ(keepCopyOfDamagedFile("/nonexistent/tnfile.ini"), "");
}

} // namespace
} // namespace tintora
