// SPDX-License-Identifier: GPL-3.0-or-later
// A tree of keys with typed values kept in one .reg text file, case-insensitive
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tintora {

enum class RegType { Dword, String, Binary };

// One stored value. Only the member that matches `type` is meaningful.
struct RegValue {
    RegType type = RegType::String;
    std::uint32_t dword = 0;
    std::string text;
    std::vector<std::uint8_t> bytes;

    static RegValue ofDword(std::uint32_t value);
    static RegValue ofString(std::string value);
    static RegValue ofBinary(std::vector<std::uint8_t> value);
    friend bool operator==(const RegValue&, const RegValue&) = default;
};

// A tree of keys holding typed values, kept in one text file in .reg syntax. Key paths and value
// names compare without regard to ASCII case; a leading or trailing "\" does not matter, so
// "\SOFTWARE\Tintora" and "Software\Tintora\" name the same key. Changes stay in memory until
// save().
class RegistryStore {
public:
    // rootName heads every key in the file ("HKEY_CURRENT_USER"). A read-only store never
    // creates keys, never changes values and never writes its file.
    RegistryStore(std::string filePath, std::string rootName, bool writable);

    // Reads the file. A missing file gives an empty store. A file that cannot be read or
    // parsed gives an empty store too: it is renamed to "<file>.bad" (or "<file>.bad.2", ...,
    // never replacing an earlier one) and problem() says what happened, once, for the log. When
    // it cannot be set aside the store stops saving, so the file is never overwritten.
    void load();
    // Empty when the last load() found nothing wrong.
    const std::string& problem() const { return problem_; }

    const std::string& filePath() const { return filePath_; }

    // True when the key, or a key below it, exists.
    bool keyExists(std::string_view path) const;
    // Opens the key, creating it and its parents when `create` is set and the store is
    // writable. False when the key does not open.
    bool openKey(std::string_view path, bool create);

    bool valueExists(std::string_view path, std::string_view name) const;
    // A value of another type than the one asked for does not load.
    std::optional<std::uint32_t> readDword(std::string_view path, std::string_view name) const;
    std::optional<std::string> readString(std::string_view path, std::string_view name) const;
    std::optional<std::vector<std::uint8_t>> readBinary(std::string_view path,
                                                        std::string_view name) const;
    std::optional<RegValue> read(std::string_view path, std::string_view name) const;

    // Writes the value, creating its key. False on a read-only store.
    bool write(std::string_view path, std::string_view name, RegValue value);
    // Deletes the value; true when it existed and was deleted.
    bool deleteValue(std::string_view path, std::string_view name);

    // Writes the whole store to its file atomically (temporary file in the same folder, fsync,
    // rename), creating the folder. On failure the old file stays and `error` gets the reason.
    bool save(std::string* error = nullptr) const;

    // The file's text as save() writes it.
    std::string serialise() const;
    // Replaces the contents from .reg text; false (store left empty) when it does not parse.
    bool parse(std::string_view text, std::string* error = nullptr);

private:
    struct Value {
        std::string name;
        RegValue value;
    };
    struct Key {
        std::string path; // as first spelt
        std::vector<Value> values;
    };

    const Key* findKey(std::string_view path) const;
    Key& createKey(std::string_view path);
    void setAside(const std::string& reason);

    std::string filePath_;
    std::string rootName_;
    bool writable_;
    bool saveBlocked_ = false;
    std::string problem_;
    std::map<std::string, Key> keys_; // by folded path
};

} // namespace tintora
