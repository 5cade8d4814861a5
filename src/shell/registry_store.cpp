// SPDX-License-Identifier: GPL-3.0-or-later
// The settings tree stored as one .reg text file: parsing, lookups and saving
#include "shell/registry_store.h"

#include "core/regular_file.h"
#include "shell/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace tintora {

namespace {

// The first line that is neither blank nor a comment must equal one of these two exactly;
// serialise always writes Header.
constexpr std::string_view Header = "Windows Registry Editor Version 5.00";
constexpr std::string_view OldHeader = "REGEDIT4";

// Folds ASCII only: bytes outside A to Z, UTF-8 bytes among them, pass through unchanged, so names
// and paths ignore case only for ASCII letters.
char foldChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string fold(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), foldChar);
    return out;
}

// Compares without building folded copies; texts of different lengths are never equal.
bool sameFolded(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return foldChar(x) == foldChar(y);
           });
}

// Drops empty components, so leading, trailing and doubled separators do not matter.
std::string normalisePath(std::string_view path) {
    std::string out;
    std::size_t start = 0;
    while (start <= path.size()) {
        // Clamping npos to the size makes the last pass set start to size + 1, which ends the
        // loop.
        const std::size_t end = std::min(path.find('\\', start), path.size());
        if (end > start) {
            if (!out.empty()) {
                out += '\\';
            }
            out.append(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return out;
}

// Escapes backslash and double quote with a backslash, and control bytes (below 0x20, and 0x7f) as
// \x with two lowercase hex digits, so a tab becomes \x09; unquote reads back exactly these forms.
std::string quote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char hex[5];
            // Four characters plus the terminator fit in hex.
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + '"';
}

// Returns -1 for anything that is not a hex digit; parseDword and unquote test for that.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = foldChar(c);
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Reads a quoted text at pos; pos ends after the closing quote.
bool unquote(std::string_view line, std::size_t& pos, std::string& out) {
    // pos must be on the opening quote. When the call fails, out may hold part of the text.
    if (pos >= line.size() || line[pos] != '"') {
        return false;
    }
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character is a broken escape.
        if (++pos >= line.size()) {
            return false;
        }
        const char e = line[pos];
        if (e == '\\' || e == '"') {
            out += e;
        } else if (e == 'x' && pos + 2 < line.size() && hexDigit(line[pos + 1]) >= 0 &&
                   hexDigit(line[pos + 2]) >= 0) {
            // \x takes exactly two hex digits, so \x0a adds byte 10; pos moves onto the second
            // digit, and the loop step then moves past it.
            out += static_cast<char>(hexDigit(line[pos + 1]) * 16 + hexDigit(line[pos + 2]));
            pos += 2;
        } else {
            return false;
        }
    }
    // Running out of line before a closing quote fails.
    return false;
}

// At most eight hex digits, so the result always fits 32 bits; "0000001e" gives 30. An empty
// string fails, and no sign or 0x prefix is accepted.
bool parseDword(std::string_view digits, std::uint32_t& out) {
    if (digits.empty() || digits.size() > 8) {
        return false;
    }
    out = 0;
    for (const char c : digits) {
        const int d = hexDigit(c);
        if (d < 0) {
            return false;
        }
        out = out * 16 + static_cast<std::uint32_t>(d);
    }
    return true;
}

// Items are split on commas, may have blanks around them, and must be one or two hex digits, so
// "0a, ff" gives {10, 255}. An empty list succeeds with no bytes, while an empty item, as in
// "0a,,ff", fails in parseDword.
bool parseHexList(std::string_view list, std::vector<std::uint8_t>& out) {
    out.clear();
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string_view::npos) {
            end = list.size();
        }
        std::string_view item = list.substr(start, end - start);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) {
            item.remove_prefix(1);
        }
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) {
            item.remove_suffix(1);
        }
        std::uint32_t byte = 0;
        if (item.size() > 2 || !parseDword(item, byte)) {
            return false;
        }
        out.push_back(static_cast<std::uint8_t>(byte));
        start = end + 1;
        // This is tested after the item is stored, because the loop would otherwise end quietly
        // with start equal to the size.
        if (end + 1 == list.size()) {
            return false; // a trailing comma
        }
    }
    return true;
}

// Prefixes ignore ASCII case, so DWORD:1e is accepted. Anything that is not a quoted string,
// dword: or hex: fails.
bool parseData(std::string_view data, RegValue& value) {
    if (!data.empty() && data.front() == '"') {
        std::size_t pos = 0;
        value.type = RegType::String;
        // pos == data.size() rejects anything after the closing quote.
        return unquote(data, pos, value.text) && pos == data.size();
    }
    if (data.size() >= 6 && sameFolded(data.substr(0, 6), "dword:")) {
        value.type = RegType::Dword;
        return parseDword(data.substr(6), value.dword);
    }
    if (data.size() >= 4 && sameFolded(data.substr(0, 4), "hex:")) {
        value.type = RegType::Binary;
        return parseHexList(data.substr(4), value.bytes);
    }
    return false;
}

// Also strips \r, so files with CRLF line endings parse.
std::string_view trimRight(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    return line;
}

std::string_view trimLeft(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    return line;
}

// The file's logical lines: a hex list goes on after a line ending in ",\".
std::vector<std::pair<int, std::string>> logicalLines(std::string_view text) {
    std::vector<std::pair<int, std::string>> lines;
    bool continued = false;
    // Each logical line keeps the number of its first physical line, and parse errors report that
    // number.
    int number = 0;
    std::size_t start = 0;
    // A final newline starts no further line, because start then equals the size.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        ++number;
        std::string_view line = trimRight(text.substr(start, end - start));
        start = end + 1;
        if (continued) {
            // Continuation lines lose their indentation, so the hex items join directly.
            line = trimLeft(line);
        } else {
            lines.emplace_back(number, std::string());
        }
        continued = line.ends_with(",\\");
        if (continued) {
            // Only the backslash is dropped and the comma stays, so "0a,\" followed by "  0b"
            // joins to "0a,0b".
            line.remove_suffix(1);
        }
        lines.back().second.append(line);
    }
    return lines;
}

} // namespace

// Each factory sets the type and fills only the member that type uses.
RegValue RegValue::ofDword(std::uint32_t value) {
    RegValue v;
    v.type = RegType::Dword;
    v.dword = value;
    return v;
}

RegValue RegValue::ofString(std::string value) {
    RegValue v;
    v.type = RegType::String;
    v.text = std::move(value);
    return v;
}

RegValue RegValue::ofBinary(std::vector<std::uint8_t> value) {
    RegValue v;
    v.type = RegType::Binary;
    v.bytes = std::move(value);
    return v;
}

// The constructor reads nothing; keys stay empty until load(). A store that is not writable
// refuses write, deleteValue, creation through openKey, and save.
RegistryStore::RegistryStore(std::string filePath, std::string rootName, bool writable)
    : filePath_(std::move(filePath))
    , rootName_(std::move(rootName))
    , writable_(writable) {}

// Keys, problem and the save block are reset first, so a second load starts fresh. A missing file
// gives empty keys and no problem. A file that is too large or cannot be parsed is set aside. A
// file that cannot be read blocks saving.
void RegistryStore::load() {
    keys_.clear();
    problem_.clear();
    saveBlocked_ = false;
    std::string text;
    bool missing = false;
    std::string error;
    bool tooLarge = false;
    if (!readWholeFile(filePath_, text, missing, &error, SettingsFileLimit, &tooLarge)) {
        // The size is reported in whole megabytes, rounded down by integer division.
        if (tooLarge) {
            // Nothing that big is a settings file: it would be read and written whole at every
            // start and exit.
            setAside("larger than " + std::to_string(SettingsFileLimit / (1024 * 1024)) + " MB");
            return;
        }
        if (!missing) {
            // Unreadable is not damaged: leave the file alone and never write over it.
            saveBlocked_ = true;
            problem_ = "Settings file " + filePath_ + " cannot be read (" + error +
                       "); defaults are used and settings are not saved";
        }
        return;
    }
    // parse empties the keys when it fails, so a damaged file leaves only defaults.
    if (!parse(text, &error)) {
        setAside(error);
    }
}

// A read-only store leaves the damaged file where it is and only reports it; save refuses anyway
// because the store is read-only.
void RegistryStore::setAside(const std::string& reason) {
    const std::string damaged = "Settings file " + filePath_ + " is damaged (" + reason + ")";
    if (!writable_) {
        problem_ = damaged + "; it is ignored";
        return;
    }
    // link() never replaces an existing name, so earlier damaged files survive.
    for (int n = 1; n < 1000; ++n) {
        // Names are tried as .bad, .bad.2, .bad.3 and so on, up to .bad.999.
        const std::string bad = filePath_ + ".bad" + (n == 1 ? "" : "." + std::to_string(n));
        // A hard link followed by an unlink moves the file without overwriting an older copy, so
        // the next save can write a fresh file under the original name.
        if (::link(filePath_.c_str(), bad.c_str()) == 0) {
            ::unlink(filePath_.c_str());
            problem_ = damaged + "; set aside as " + bad + " and defaults are used";
            return;
        }
        // Any failure other than a name already taken stops the search and blocks saving, so the
        // damaged file is never written over.
        if (errno != EEXIST) {
            problem_ = damaged + "; it cannot be set aside (" + std::strerror(errno) +
                       "), so defaults are used and settings are not saved";
            saveBlocked_ = true;
            return;
        }
    }
    problem_ = damaged + "; too many damaged files kept, so settings are not saved";
    saveBlocked_ = true;
}

// Starts from no keys, and every error empties them again through reject, so a failed parse never
// leaves a partial tree. Errors name the first physical line of the logical line.
bool RegistryStore::parse(std::string_view text, std::string* error) {
    keys_.clear();
    const auto reject = [&](int line, const std::string& what) {
        keys_.clear();
        if (error) {
            *error = "line " + std::to_string(line) + ": " + what;
        }
        return false;
    };
    // A UTF-8 byte order mark before the header is skipped.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    bool headerSeen = false;
    Key* current = nullptr;
    for (const auto& [number, lineText] : logicalLines(text)) {
        const std::string_view line = trimLeft(lineText);
        // Blank lines and ';' comments are skipped everywhere, before the header too.
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (!headerSeen) {
            if (line != Header && line != OldHeader) {
                return reject(number, "not a registry file");
            }
            headerSeen = true;
            continue;
        }
        if (line.front() == '[') {
            if (line.back() != ']') {
                return reject(number, "unclosed key");
            }
            // "[HKEY_CURRENT_USER\Software\X]" gives the path "HKEY_CURRENT_USER\Software\X". The
            // root is checked only for its "hkey_" prefix and then dropped, so keys under any root
            // land in one tree.
            const std::string path = normalisePath(line.substr(1, line.size() - 2));
            const std::size_t slash = std::min(path.find('\\'), path.size());
            // A shorter first component fails the prefix test, and a root with no subkey, such as
            // "[HKEY_CURRENT_USER]", is rejected.
            if (!sameFolded(path.substr(0, std::min<std::size_t>(5, slash)), "hkey_") ||
                slash == path.size()) {
                return reject(number, "key outside a root");
            }
            // Values go into this key until the next key line; a repeated key line, in any case,
            // reopens the same key.
            current = &createKey(std::string_view(path).substr(slash + 1));
            continue;
        }
        if (!current) {
            return reject(number, "value outside a key");
        }
        std::string name;
        std::size_t pos = 0;
        // @ is the default value, which is stored with an empty name.
        if (line.front() == '@') {
            pos = 1;
        } else if (!unquote(line, pos, name)) {
            return reject(number, "bad value name");
        }
        // Hand-edited files may put blanks around "=".
        const std::string_view rest = trimLeft(line.substr(pos));
        if (rest.empty() || rest.front() != '=') {
            return reject(number, "missing \"=\"");
        }
        RegValue value;
        if (!parseData(trimLeft(rest.substr(1)), value)) {
            return reject(number, "bad data");
        }
        // When a key repeats a value name, ignoring case, the last data wins but the first
        // spelling and position stay.
        auto found = std::find_if(current->values.begin(), current->values.end(),
                                  [&](const Value& v) { return sameFolded(v.name, name); });
        if (found != current->values.end()) {
            found->value = std::move(value);
        } else {
            current->values.push_back({std::move(name), std::move(value)});
        }
    }
    if (!headerSeen) {
        return reject(0, "empty file");
    }
    return true;
}

// Keys come out in the map's order of folded paths, so a parent comes before its children. Each
// key is written under rootName_, not under the root it was read with. Levels created only as
// parts of a path are written as empty sections.
std::string RegistryStore::serialise() const {
    std::string out(Header);
    out += "\n";
    for (const auto& [folded, key] : keys_) {
        out += "\n[" + rootName_ + "\\" + key.path + "]\n";
        for (const Value& v : key.values) {
            // An empty name is written as @, which parse reads back as the default value.
            out += v.name.empty() ? std::string("@") : quote(v.name);
            out += '=';
            switch (v.value.type) {
            case RegType::String:
                out += quote(v.value.text);
                break;
            case RegType::Dword: {
                char digits[16];
                // Always eight lowercase hex digits, so 30 becomes dword:0000001e.
                std::snprintf(digits, sizeof digits, "dword:%08x", v.value.dword);
                out += digits;
                break;
            }
            case RegType::Binary: {
                out += "hex:";
                for (std::size_t i = 0; i < v.value.bytes.size(); ++i) {
                    char byte[4];
                    // Bytes are joined by commas on one line with no ",\" wrapping; an empty list
                    // writes a bare "hex:", which parseHexList reads back as empty.
                    std::snprintf(byte, sizeof byte, i == 0 ? "%02x" : ",%02x", v.value.bytes[i]);
                    out += byte;
                }
                break;
            }
            }
            out += '\n';
        }
    }
    return out;
}

// Refuses when the store is read-only or load blocked saving; otherwise the whole tree is written
// anew through writeFileAtomically.
bool RegistryStore::save(std::string* error) const {
    if (!writable_ || saveBlocked_) {
        if (error) {
            *error = "settings file " + filePath_ + " is not written: " +
                     (writable_ ? "an unreadable or damaged file is kept" : "read-only");
        }
        return false;
    }
    return writeFileAtomically(filePath_, serialise(), error);
}

// Matches exactly after normalising and folding, so "software\x" finds a key spelt "Software\X".
const RegistryStore::Key* RegistryStore::findKey(std::string_view path) const {
    const auto found = keys_.find(fold(normalisePath(path)));
    return found == keys_.end() ? nullptr : &found->second;
}

RegistryStore::Key& RegistryStore::createKey(std::string_view path) {
    // Each level keeps the spelling it was created with, as registry keys do.
    const std::string normal = normalisePath(path);
    Key* key = nullptr;
    std::size_t start = 0;
    // The "|| !key" test allows one pass for an empty path, which finds or creates the key with an
    // empty name.
    while (start < normal.size() || !key) {
        const std::size_t end = std::min(normal.find('\\', start), normal.size());
        const std::string component = normal.substr(start, end - start);
        const std::string spelt = key ? key->path + "\\" + component : component;
        // try_emplace leaves existing levels alone, so the first spelling wins: creating "Soft\A"
        // after "SOFT" gives the path "SOFT\A".
        key = &keys_.try_emplace(fold(spelt), Key{spelt, {}}).first->second;
        start = end + 1;
    }
    return *key;
}

// A path exists if it is a stored key or lies above one. An empty path asks whether any key exists
// at all.
bool RegistryStore::keyExists(std::string_view path) const {
    const std::string folded = fold(normalisePath(path));
    if (folded.empty()) {
        return !keys_.empty();
    }
    const auto below = keys_.lower_bound(folded);
    return below != keys_.end() &&
           (below->first == folded || below->first.starts_with(folded + "\\"));
}

// Creates the key and all its levels only when asked to and when the store is writable; a key that
// already exists succeeds even on a read-only store.
bool RegistryStore::openKey(std::string_view path, bool create) {
    if (keyExists(path)) {
        return true;
    }
    if (!create || !writable_) {
        return false;
    }
    createKey(path);
    return true;
}

// Value names match ignoring ASCII case; a missing key or value gives nullopt. The value is
// returned as a copy.
std::optional<RegValue> RegistryStore::read(std::string_view path, std::string_view name) const {
    const Key* key = findKey(path);
    if (!key) {
        return std::nullopt;
    }
    for (const Value& v : key->values) {
        if (sameFolded(v.name, name)) {
            return v.value;
        }
    }
    return std::nullopt;
}

bool RegistryStore::valueExists(std::string_view path, std::string_view name) const {
    return read(path, name).has_value();
}

// A value of another type reads as absent, the same as a missing one.
std::optional<std::uint32_t> RegistryStore::readDword(std::string_view path,
                                                      std::string_view name) const {
    const auto v = read(path, name);
    if (!v || v->type != RegType::Dword) {
        return std::nullopt;
    }
    return v->dword;
}

std::optional<std::string> RegistryStore::readString(std::string_view path,
                                                     std::string_view name) const {
    const auto v = read(path, name);
    if (!v || v->type != RegType::String) {
        return std::nullopt;
    }
    return v->text;
}

std::optional<std::vector<std::uint8_t>> RegistryStore::readBinary(std::string_view path,
                                                                   std::string_view name) const {
    const auto v = read(path, name);
    if (!v || v->type != RegType::Binary) {
        return std::nullopt;
    }
    return v->bytes;
}

// Creates the key path as needed, then either replaces the data of a value with the same name,
// keeping its first spelling, or appends a new value.
bool RegistryStore::write(std::string_view path, std::string_view name, RegValue value) {
    if (!writable_) {
        return false;
    }
    Key& key = createKey(path);
    for (Value& v : key.values) {
        if (sameFolded(v.name, name)) {
            v.value = std::move(value);
            return true;
        }
    }
    key.values.push_back({std::string(name), std::move(value)});
    return true;
}

// Only the value is removed, and the key stays even if it is left empty. Returns false for a
// read-only store or a missing key or value.
bool RegistryStore::deleteValue(std::string_view path, std::string_view name) {
    if (!writable_) {
        return false;
    }
    auto found = keys_.find(fold(normalisePath(path)));
    if (found == keys_.end()) {
        return false;
    }
    auto& values = found->second.values;
    const auto it = std::find_if(values.begin(), values.end(),
                                 [&](const Value& v) { return sameFolded(v.name, name); });
    if (it == values.end()) {
        return false;
    }
    values.erase(it);
    return true;
}

} // namespace tintora
