// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the registry store: typed values in .reg syntax, case, deletion, foreign files
#include "shell/registry_store.h"
#include "shell_fixture.h"

#include <gtest/gtest.h>

namespace tintora {
namespace {

using test::exists;
using test::readFile;
using test::TempFolder;
using test::writeFile;

// The header that a saved file starts with; the tests build expected file text by appending key
// blocks to it.
const std::string Header = "Windows Registry Editor Version 5.00\n";

// Writes dword, binary and string values under two spellings of the SOFTWARE key, saves, then
// checks the exact file text and that a second store loaded from that file reads the same values
// back.
TEST(RegistryStore, SavesTypedValuesInRegSyntaxAndReadsThemBack) {
    TempFolder dir;
    const std::string path = dir / "Tintora/registry.reg";
    // The third argument decides whether the store may change: with it false, as for the machine
    // store in OpensWithOrWithoutCreating, creating keys, writing and saving all fail.
    RegistryStore store(path, "HKEY_CURRENT_USER", true);
    // The string holds double quotes, a backslash, a newline, a tab and two UTF-8 bytes, so it
    // covers every escape the writer uses: quotes and backslashes get a backslash, newline and tab
    // become \x0a and \x09, and the non-ASCII bytes pass through unchanged.
    const std::string odd = "a \"quoted\" C:\\path\nline two\t\xC3\xA9";
    store.write("\\SOFTWARE\\Tintora", "AutoStart", RegValue::ofDword(1));
    // 0xffffffe2 is the 32-bit pattern of -30; dwords are always written as eight lowercase hex
    // digits.
    store.write("\\SOFTWARE\\Tintora", "Left", RegValue::ofDword(0xffffffe2));
    // The bytes are written in the order given, as a comma-separated hex list.
    store.write("\\SOFTWARE\\Tintora", "autotime",
                RegValue::ofBinary({0, 0, 0, 0, 0, 0, 0xe0, 0x3f}));
    store.write("\\SOFTWARE\\Tintora", "autoserver", RegValue::ofString(odd));
    // Software matches the existing SOFTWARE key without regard to case, so Main is added beneath
    // it and the header in the file keeps the SOFTWARE spelling.
    store.write("\\Software\\Tintora\\Main", "Top", RegValue::ofDword(50));
    ASSERT_TRUE(store.save());

    // The empty SOFTWARE parent is still written as a key, each key header follows a blank line,
    // parents come before children and values keep the order they were written in; 50 appears as
    // 00000032.
    EXPECT_EQ(readFile(path), Header + "\n[HKEY_CURRENT_USER\\SOFTWARE]\n"
                                       "\n[HKEY_CURRENT_USER\\SOFTWARE\\Tintora]\n"
                                       "\"AutoStart\"=dword:00000001\n"
                                       "\"Left\"=dword:ffffffe2\n"
                                       "\"autotime\"=hex:00,00,00,00,00,00,e0,3f\n"
                                       "\"autoserver\"=\"a \\\"quoted\\\" C:\\\\path\\x0aline "
                                       "two\\x09\xC3\xA9\"\n"
                                       "\n[HKEY_CURRENT_USER\\SOFTWARE\\Tintora\\Main]\n"
                                       "\"Top\"=dword:00000032\n");

    // A new store on the same path holds nothing until load() reads the file.
    RegistryStore again(path, "HKEY_CURRENT_USER", true);
    again.load();
    EXPECT_EQ(again.problem(), "");
    EXPECT_EQ(again.readDword("SOFTWARE\\Tintora", "Left"), 0xffffffe2u);
    EXPECT_EQ(again.readString("SOFTWARE\\Tintora", "autoserver"), odd);
    EXPECT_EQ(again.readBinary("SOFTWARE\\Tintora", "autotime"),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0xe0, 0x3f}));
    // Equal serialised text shows the loaded store keeps the case and order of keys and values as
    // well as their contents.
    EXPECT_EQ(again.serialise(), store.serialise());
}

TEST(RegistryStore, KeyPathsAndValueNamesIgnoreCase) {
    RegistryStore store("/nonexistent/registry.reg", "HKEY_CURRENT_USER", true);
    store.write("\\Software\\Tintora\\Main", "Status", RegValue::ofDword(1));
    // The upper-case spelling and trailing backslash address the same key and value, so this write
    // replaces 1 with 2 rather than adding a second entry.
    store.write("\\SOFTWARE\\TINTORA\\main\\", "STATUS", RegValue::ofDword(2));

    // The parent exists because its subkey does; every spelling finds the same value.
    EXPECT_TRUE(store.keyExists("SOFTWARE\\Tintora"));
    EXPECT_TRUE(store.keyExists("software\\tintora\\MAIN"));
    // Key names are matched whole, so a prefix of Tintora is not a key.
    EXPECT_FALSE(store.keyExists("SOFTWARE\\Tint"));
    EXPECT_EQ(store.readDword("software\\tintora\\main", "status"), 2u);
    // The first spelling of key and value stays.
    EXPECT_NE(store.serialise().find("[HKEY_CURRENT_USER\\Software\\Tintora\\Main]\n"
                                     "\"Status\"=dword:00000002\n"),
              std::string::npos);
}

// Each typed reader returns nothing for a value stored with either of the other two types, and
// also for a missing value or a missing key.
TEST(RegistryStore, AValueOfAnotherTypeDoesNotLoad) {
    RegistryStore store("/nonexistent/registry.reg", "HKEY_CURRENT_USER", true);
    store.write("K", "d", RegValue::ofDword(7));
    store.write("K", "s", RegValue::ofString("7"));
    store.write("K", "b", RegValue::ofBinary({7}));

    EXPECT_EQ(store.readDword("K", "d"), 7u);
    EXPECT_FALSE(store.readDword("K", "s"));
    EXPECT_FALSE(store.readDword("K", "b"));
    EXPECT_FALSE(store.readString("K", "d"));
    EXPECT_FALSE(store.readString("K", "b"));
    EXPECT_FALSE(store.readBinary("K", "d"));
    EXPECT_FALSE(store.readBinary("K", "s"));
    EXPECT_FALSE(store.readDword("K", "missing"));
    EXPECT_FALSE(store.readDword("Other", "d"));
}

// openKey with false only finds keys that exist; with true it creates the key together with its
// parent, as the case-insensitive check for a\b shows.
TEST(RegistryStore, OpensWithOrWithoutCreating) {
    RegistryStore store("/nonexistent/registry.reg", "HKEY_CURRENT_USER", true);
    EXPECT_FALSE(store.openKey("A\\B", false));
    EXPECT_FALSE(store.keyExists("A"));
    EXPECT_TRUE(store.openKey("A\\B", true));
    EXPECT_TRUE(store.keyExists("a\\b"));

    // With the flag false, nothing can be created or written, and save() fails with a message
    // naming the store read-only.
    RegistryStore machine("/nonexistent/registry.reg", "HKEY_LOCAL_MACHINE", false);
    EXPECT_FALSE(machine.openKey("A", true));
    EXPECT_FALSE(machine.write("A", "x", RegValue::ofDword(1)));
    EXPECT_FALSE(machine.keyExists("A"));
    std::string error;
    EXPECT_FALSE(machine.save(&error));
    EXPECT_NE(error.find("read-only"), std::string::npos);
}

// deleteValue matches names without regard to case and returns false once the value is gone; the
// key itself stays even when empty.
TEST(RegistryStore, DeletesValues) {
    RegistryStore store("/nonexistent/registry.reg", "HKEY_CURRENT_USER", true);
    store.write("K", "a", RegValue::ofDword(1));
    EXPECT_TRUE(store.deleteValue("k", "A"));
    EXPECT_FALSE(store.valueExists("K", "a"));
    EXPECT_FALSE(store.deleteValue("K", "a"));
    EXPECT_TRUE(store.keyExists("K"));
}

TEST(RegistryStore, ReadsFilesWrittenElsewhere) {
    // CR LF ends, a byte order mark, comments, the older header, a continued hex list and the
    // default value all occur in hand-made or exported files.
    TempFolder dir;
    const std::string path = dir / "registry.reg";
    // The file starts with a UTF-8 byte order mark and the REGEDIT4 header, uses CR LF, continues
    // the hex list onto the next line after a trailing backslash, names the default value with @,
    // and writes a dword with spaces around = and an upper-case type.
    writeFile(path, "\xEF\xBB\xBFREGEDIT4\r\n\r\n; exported\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\"
                    "Tintora]\r\n\"autotime\"=hex:01,02,03,\\\r\n  04,05\r\n@=\"default\"\r\n"
                    "\"Width\" = DWORD:1F4\r\n");
    RegistryStore store(path, "HKEY_LOCAL_MACHINE", false);
    store.load();
    EXPECT_EQ(store.problem(), "");
    EXPECT_EQ(store.readBinary("SOFTWARE\\Tintora", "autotime"),
              (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(store.readString("SOFTWARE\\Tintora", ""), "default");
    // DWORD:1F4 has fewer than eight digits and still reads as 0x1F4, which is 500.
    EXPECT_EQ(store.readDword("SOFTWARE\\Tintora", "Width"), 500u);
}

TEST(RegistryStore, MissingFileIsAnEmptyStoreWithoutComplaint) {
    TempFolder dir;
    RegistryStore store(dir / "none/registry.reg", "HKEY_CURRENT_USER", true);
    store.load();
    EXPECT_EQ(store.problem(), "");
    EXPECT_FALSE(store.keyExists("SOFTWARE"));
}

// Every case is a file load() must reject; each one must be moved aside under a free .bad name and
// leave the store empty.
TEST(RegistryStore, DamagedFileIsSetAsideOnceAndNeverDeleted) {
    const std::string key = "[HKEY_CURRENT_USER\\SOFTWARE\\Tintora]\n";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"garbage", "\x01\x02 not a settings file"},
        {"empty", ""},
        {"value before key", Header + "\"a\"=dword:1\n"},
        {"dword too long", Header + key + "\"a\"=dword:123456789\n"},
        {"dword not hex", Header + key + "\"a\"=dword:12g4\n"},
        {"unterminated string", Header + key + "\"a\"=\"abc\n"},
        {"bad hex list", Header + key + "\"a\"=hex:01,,02\n"},
        {"unknown type", Header + key + "\"a\"=hex(2):00\n"},
        {"key without root", Header + "[SOFTWARE\\Tintora]\n"},
        {"unclosed key", Header + "[HKEY_CURRENT_USER\\SOFTWARE\n"},
        {"deletion line", Header + key + "\"a\"=-\n"},
        {"truncated", Header + key + "\"AutoStart\"=dwo"},
        // Well formed, but read and written whole at every start and exit.
        {"larger than 1 MB", Header + key + "\"a\"=\"" + std::string(1024 * 1024, 'x') + "\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string path = dir / "registry.reg";
        // A .bad file already exists, so the new damaged file must go to .bad.2 instead of
        // replacing it.
        writeFile(path + ".bad", "an earlier damaged file");
        writeFile(path, c.text);

        RegistryStore store(path, "HKEY_CURRENT_USER", true);
        // This stale value shows load() drops what the store held before, even when the file then
        // turns out damaged.
        store.write("X", "stale", RegValue::ofDword(1));
        store.load();
        EXPECT_NE(store.problem().find("is damaged"), std::string::npos) << store.problem();
        EXPECT_NE(store.problem().find(path + ".bad.2"), std::string::npos) << store.problem();
        EXPECT_FALSE(store.keyExists("X"));
        // The damaged file is moved rather than copied: its path is free afterwards and .bad.2
        // holds its exact bytes.
        EXPECT_FALSE(exists(path));
        EXPECT_EQ(readFile(path + ".bad"), "an earlier damaged file");
        EXPECT_EQ(readFile(path + ".bad.2"), c.text);

        // Reported once: the next start finds no file, and saving starts a good one.
        ASSERT_TRUE(store.save());
        // Once save() has written a valid file, loading again finds no damage and problem() is
        // empty.
        store.load();
        EXPECT_EQ(store.problem(), "");
    }
}

// For a store that cannot write, damage is reported but the file is neither moved nor copied to a
// .bad name.
TEST(RegistryStore, DamagedMachineFileIsReportedButLeftInPlace) {
    TempFolder dir;
    const std::string path = dir / "registry.reg";
    writeFile(path, "garbage");
    RegistryStore machine(path, "HKEY_LOCAL_MACHINE", false);
    machine.load();
    EXPECT_NE(machine.problem().find("is damaged"), std::string::npos);
    EXPECT_EQ(readFile(path), "garbage");
    EXPECT_FALSE(exists(path + ".bad"));
}

// A folder at the file's path cannot be read as a file; load() reports this and save() then fails
// instead of replacing the folder, whose content is checked to be intact.
TEST(RegistryStore, UnreadableFileIsNeverOverwritten) {
    TempFolder dir;
    const std::string path = dir / "registry.reg";
    std::filesystem::create_directories(path); // a folder where the file should be
    writeFile(path + "/keep", "x");
    RegistryStore store(path, "HKEY_CURRENT_USER", true);
    store.load();
    EXPECT_NE(store.problem().find("cannot be read"), std::string::npos) << store.problem();
    store.write("K", "a", RegValue::ofDword(1));
    std::string error;
    EXPECT_FALSE(store.save(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(path + "/keep"), "x");
}

TEST(RegistryStore, FailedSaveLeavesNoTemporaryFileAndSaysWhy) {
    // Running as root, permissions do not make a write fail; a folder in the file's place
    // makes the final rename fail after the temporary file is written.
    TempFolder dir;
    const std::string path = dir / "registry.reg";
    writeFile(path + "/keep", "x");
    RegistryStore store(path, "HKEY_CURRENT_USER", true);
    store.write("K", "a", RegValue::ofDword(1));
    std::string error;
    EXPECT_FALSE(store.save(&error));
    // The error carries the system's message for the failed rename onto the folder.
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++entries;
    }
    // Only the folder standing in for the file is left, so the temporary file was removed after
    // the rename failed.
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(readFile(path + "/keep"), "x");

    // A regular file sits where a parent folder of this path would have to be, so save() fails
    // while creating folders.
    RegistryStore nested(dir / "registry.reg/keep/inner.reg", "HKEY_CURRENT_USER", true);
    EXPECT_FALSE(nested.save(&error));
    EXPECT_NE(error.find("cannot create folder"), std::string::npos) << error;
}

// After one good save, a second save that cannot be written in full must leave the first file's
// bytes in place.
TEST(RegistryStore, WriteFailureKeepsTheOldFile) {
    TempFolder dir;
    const std::string path = dir / "registry.reg";
    RegistryStore store(path, "HKEY_CURRENT_USER", true);
    store.write("K", "a", RegValue::ofDword(1));
    ASSERT_TRUE(store.save());
    const std::string good = readFile(path);

    store.write("K", "a", RegValue::ofDword(2));
    std::string error;
    {
        // Writes fail inside this scope; the error expected below is the system's text for a file
        // that is too large.
        test::ScopedFullDisk full;
        EXPECT_FALSE(store.save(&error));
    }
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    // The old file survives because the new text is written to a separate file first, which the
    // earlier rename failure also shows.
    EXPECT_EQ(readFile(path), good);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "no temporary file left behind";
}

} // namespace
} // namespace tintora
