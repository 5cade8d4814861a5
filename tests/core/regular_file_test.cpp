// SPDX-License-Identifier: GPL-3.0-or-later
// Files that are not files, and files that are too large, are refused without being read.
#include "core/regular_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tintora {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh directory under /tmp. TearDown closes the socket only if a test opened
// one, then removes the directory with everything in it.
class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tintora-regular-XXXXXX";
        // mkdtemp writes the generated name into `pattern`, so it must be a writable array and not
        // a string literal.
        dir = mkdtemp(pattern);
    }
    void TearDown() override {
        if (socketFd >= 0) {
            ::close(socketFd);
        }
        fs::remove_all(dir);
    }
    std::string path(const char* name) const { return (dir / name).string(); }

    fs::path dir;
    // -1 means no socket is open; only the test that binds a socket sets it.
    int socketFd = -1;
};

TEST_F(RegularFileTest, ReadsARegularFileWhole) {
    // Binary mode keeps the CR LF pairs, so the bytes read back must match exactly.
    std::ofstream(path("tnfile.ini"), std::ios::binary) << "[Alarm Info]\r\nVersion=1.10\r\n";
    const RegularFileRead read = ReadRegularFile(path("tnfile.ini"), BellFileLimit, "Bell file");
    EXPECT_EQ(read.status, RegularFileRead::Status::Read);
    EXPECT_EQ(read.bytes, "[Alarm Info]\r\nVersion=1.10\r\n");
    EXPECT_EQ(read.problem, "");
}

TEST_F(RegularFileTest, AMissingFileCannotBeOpened) {
    const RegularFileRead read = ReadRegularFile(path("none.ini"), BellFileLimit, "Bell file");
    EXPECT_EQ(read.status, RegularFileRead::Status::CannotOpen);
    // The problem text ends with the system's message for the failed open.
    EXPECT_EQ(read.problem,
              "Bell file " + path("none.ini") + " cannot be opened: No such file or directory");
}

TEST_F(RegularFileTest, RefusesWhatIsNotAFileAtOnce) {
    // A pipe with no writer would block an ordinary open for ever.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    // The folder, the symlink to /dev/zero, the named pipe and the bound socket below give one
    // object of each kind that is not a regular file.
    fs::create_directory(path("folder"));
    // The link is reported as a device, so the check looks at what the link points to.
    fs::create_symlink("/dev/zero", path("zero"));
    socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = path("socket");
    // The address is zero-initialised, so a shorter path keeps a terminating zero in sun_path.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    // Binding is what creates the socket object at the path.
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const std::vector<std::pair<const char*, const char*>> cases = {
        {"pipe", "a named pipe"},
        {"folder", "a folder"},
        {"zero", "a device"},
        {"socket", "a socket"},
    };
    for (const auto& [name, kind] : cases) {
        SCOPED_TRACE(name);
        const RegularFileRead read = ReadRegularFile(path(name), BellFileLimit, "Bell file");
        EXPECT_EQ(read.status, RegularFileRead::Status::Refused);
        EXPECT_EQ(read.problem,
                  "Bell file " + path(name) + " is " + kind + ", not a file: it was not read.");
        // A refused file yields no bytes at all.
        EXPECT_EQ(read.bytes, "");
    }
}

TEST_F(RegularFileTest, RefusesAFileAboveTheLimitButReadsOneAtIt) {
    // Creates an empty file and then sets its length exactly, so the test can place a file right
    // at the limit or one byte above it.
    const auto sized = [this](const char* name, std::uintmax_t size) {
        std::ofstream(path(name), std::ios::binary).close();
        fs::resize_file(path(name), size); // sparse: costs no disk
        return path(name);
    };
    // One byte above SettingsFileLimit is refused. The message names that limit as 1 MB.
    const RegularFileRead over = ReadRegularFile(sized("big.reg", SettingsFileLimit + 1),
                                                 SettingsFileLimit, "Settings file");
    EXPECT_EQ(over.status, RegularFileRead::Status::Refused);
    EXPECT_EQ(over.problem,
              "Settings file " + path("big.reg") + " is larger than 1 MB: it was not read.");

    const RegularFileRead atLimit =
        ReadRegularFile(sized("full.reg", SettingsFileLimit), SettingsFileLimit, "Settings file");
    EXPECT_EQ(atLimit.status, RegularFileRead::Status::Read);
    // A file exactly at the limit is accepted and read to its full length.
    EXPECT_EQ(atLimit.bytes.size(), SettingsFileLimit);
}

} // namespace
} // namespace tintora
