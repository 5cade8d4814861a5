// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of finding the bundled sounds and copying them into a fresh program folder
#include "shell/bundled_sounds.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace tintora {
namespace {

namespace fs = std::filesystem;

// The bundled folder is laid out as share/tintora/sounds under the temporary root. It holds two
// sounds and a README that is not one, beside an empty program folder.
class BundledSounds : public ::testing::Test {
protected:
    void SetUp() override {
        root = folder.path();
        bundled = root / "share" / "tintora" / "sounds";
        fs::create_directories(bundled);
        write(bundled / "chime.wav", "RIFF chime");
        write(bundled / "buzzer.mp3", "ID3 buzzer");
        write(bundled / "README", "not a sound");
        appDir = root / "appdir";
        fs::create_directories(appDir);
    }

    // Binary mode keeps the text byte for byte, so read can compare it exactly.
    static void write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    test::TempFolder folder;
    fs::path root;
    fs::path bundled;
    fs::path appDir;
};

// The path is the executable folder's parent joined with share/tintora/sounds, and a trailing
// slash on the input is ignored. For example, /opt/tintora/bin/ gives
// /opt/tintora/share/tintora/sounds.
TEST_F(BundledSounds, AreFoundBesideTheExecutablesFolder) {
    EXPECT_EQ(bundledSoundsDir("/usr/bin"), "/usr/share/tintora/sounds");
    EXPECT_EQ(bundledSoundsDir("/opt/tintora/bin/"), "/opt/tintora/share/tintora/sounds");
}

// A program folder given with a trailing slash works too. The .wav and .mp3 files are copied into
// its sounds folder, and the README is left behind.
TEST_F(BundledSounds, AFreshProgramFolderGetsACopyOfTheSoundsOnly) {
    EXPECT_EQ(provisionBundledSounds(appDir.string() + "/", bundled.string()), "");
    EXPECT_EQ(read(appDir / "sounds" / "chime.wav"), "RIFF chime");
    EXPECT_EQ(read(appDir / "sounds" / "buzzer.mp3"), "ID3 buzzer");
    EXPECT_FALSE(fs::exists(appDir / "sounds" / "README"));
}

// Any existing sounds folder, even an empty one, stops the copy and is not an error.
TEST_F(BundledSounds, AnExistingSoundsFolderIsTheUsersAndIsLeftAlone) {
    fs::create_directories(appDir / "sounds");
    write(appDir / "sounds" / "chime.wav", "the user's own chime");
    EXPECT_EQ(provisionBundledSounds(appDir.string(), bundled.string()), "");
    EXPECT_EQ(read(appDir / "sounds" / "chime.wav"), "the user's own chime");
    EXPECT_FALSE(fs::exists(appDir / "sounds" / "buzzer.mp3"));

    fs::remove_all(appDir / "sounds");
    fs::create_directories(appDir / "sounds"); // emptied on purpose by the user
    EXPECT_EQ(provisionBundledSounds(appDir.string(), bundled.string()), "");
    EXPECT_TRUE(fs::is_empty(appDir / "sounds"));
}

// A missing bundled folder is no error and creates no sounds folder.
TEST_F(BundledSounds, NothingHappensWithoutBundledSoundsOrWhenTheyAreTheProgramFolders) {
    EXPECT_EQ(provisionBundledSounds(appDir.string(), (root / "missing").string()), "");
    EXPECT_FALSE(fs::exists(appDir / "sounds"));
    const fs::path shareDir = root / "share" / "tintora";
    // Here the program folder's sounds folder is the bundled folder itself. Nothing is reported,
    // and the bundled folder still holds files afterwards.
    EXPECT_EQ(provisionBundledSounds(shareDir.string(), bundled.string()), "");
    EXPECT_EQ(fs::directory_iterator(bundled)->path().parent_path(), bundled);
}

// A file stands where the program folder would be, so the folder cannot be created and the reason
// is returned.
TEST_F(BundledSounds, AFolderThatCannotBeCreatedIsReported) {
    write(root / "blocker", "a file where the program folder should be");
    EXPECT_NE(provisionBundledSounds((root / "blocker").string(), bundled.string()), "");
}

} // namespace
} // namespace tintora
