// SPDX-License-Identifier: GPL-3.0-or-later
// The XDG autostart entry: its Exec quoting, its text, and registering it at start-up
#include "shell/autostart.h"

#include "shell/app_paths.h"
#include "shell/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace tintora {

namespace {

// Appends a slash only when the folder lacks one, so "/home/u/.config" and "/home/u/.config/" both
// give "/home/u/.config/autostart/" + AppName + ".desktop"; an empty folder gives
// "/autostart/...".
std::string entryUnder(std::string folder) {
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder + "autostart/" + AppName + ".desktop";
}

} // namespace

AutostartPaths currentAutostartPaths() {
    // The user's entry comes first and the machine-wide one second, in the order of
    // AutostartPaths' fields.
    return {entryUnder(userConfigDir()), entryUnder(machineConfigDir())};
}

// Two passes: Exec quoting first, then the file's string escapes. Example: "/opt/My App/t$x"
// becomes "/opt/My App/t\$x" inside quotes plus " startup", and the second pass doubles that
// backslash, giving "\"/opt/My App/t\\$x\" startup". A "%" in the path becomes "%%".
std::string autostartExec(const std::string& executablePath) {
    // Inside a quoted Exec argument ", `, $ and \ take a backslash and % is doubled; the
    // string-value escapes of the file format then apply on top.
    std::string quoted = "\"";
    for (const char c : executablePath) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
        if (c == '%') {
            quoted += '%';
        }
    }
    quoted += "\" startup";
    // Every backslash is doubled here, including those added by the first pass; newline, carriage
    // return and tab become two-character escapes so the value stays on one line.
    std::string value;
    for (const char c : quoted) {
        switch (c) {
        case '\\':
            value += "\\\\";
            break;
        case '\n':
            value += "\\n";
            break;
        case '\r':
            value += "\\r";
            break;
        case '\t':
            value += "\\t";
            break;
        default:
            value += c;
        }
    }
    return value;
}

std::string autostartEntryText(const std::string& executablePath) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           AppName + "\nExec=" + autostartExec(executablePath) + "\nTerminal=false\n";
}

// Scans line by line, dropping a trailing '\r' so CRLF files read the same, and matches keys only
// inside a [Desktop Entry] group. The first matching key wins. Spaces before '=' and after it are
// trimmed, and escapes are not undone. A file that cannot be read gives the same empty result as a
// missing key.
std::string readAutostartValue(const std::string& entryPath, const std::string& wanted) {
    std::string text;
    bool missing = false;
    if (!readWholeFile(entryPath, text, missing)) {
        return {};
    }
    bool inEntry = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        // Moving past the last character ends the loop, including when the text ends with '\n'.
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line.front() == '[') {
            // Any other group header stops matching, so keys under other groups are skipped until
            // another [Desktop Entry] header appears.
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inEntry || equals == std::string::npos) {
            continue;
        }
        std::string key = line.substr(0, equals);
        // Trailing spaces are trimmed, so "Exec = x" matches the key "Exec" and yields "x".
        while (!key.empty() && key.back() == ' ') {
            key.pop_back();
        }
        if (key == wanted) {
            const auto value = line.find_first_not_of(' ', equals + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    }
    return {};
}

std::string readAutostartExec(const std::string& entryPath) {
    return readAutostartValue(entryPath, "Exec");
}

// Only the exact values "true" and "false" count. The result is ready to append to a freshly built
// entry text.
std::string desktopDisableLines(const std::string& entryPath) {
    std::string lines;
    if (readAutostartValue(entryPath, "Hidden") == "true") {
        lines += "Hidden=true\n";
    }
    if (readAutostartValue(entryPath, "X-GNOME-Autostart-enabled") == "false") {
        lines += "X-GNOME-Autostart-enabled=false\n";
    }
    return lines;
}

bool autostartDisabledByDesktop(const std::string& entryPath) {
    return !desktopDisableLines(entryPath).empty();
}

// An existing entry whose Exec value lacks "startup" is rewritten even when autoStart is off. With
// no entry and autoStart off, nothing is written.
std::string RegisterAutoStart(const AutostartPaths& paths, const std::string& executablePath,
                              bool autoStart) {
    // A machine-wide entry would start every user's copy; removing it needs rights that a
    // user rarely has, so a failure is not worth a word.
    ::unlink(paths.machineEntry.c_str());
    const bool exists = ::access(paths.userEntry.c_str(), F_OK) == 0;
    const bool stale =
        exists && readAutostartExec(paths.userEntry).find("startup") == std::string::npos;
    if (!stale && !autoStart) {
        return {};
    }
    // The desktop's own "don't start" switch, set in its session settings, stays the user's.
    const std::string kept = exists ? desktopDisableLines(paths.userEntry) : std::string();
    std::string error;
    if (!writeFileAtomically(paths.userEntry, autostartEntryText(executablePath) + kept, &error)) {
        return error;
    }
    return {};
}

// Switching on writes the fresh text without the kept lines, which clears a desktop's "don't
// start" switch. Switching off treats an entry that is already missing (ENOENT) as done.
std::string SetAutoStart(const AutostartPaths& paths, const std::string& executablePath, bool on) {
    std::string error;
    if (on) {
        if (!writeFileAtomically(paths.userEntry, autostartEntryText(executablePath), &error)) {
            return error;
        }
        return {};
    }
    if (::unlink(paths.userEntry.c_str()) != 0 && errno != ENOENT) {
        return "cannot remove " + paths.userEntry + ": " + std::strerror(errno);
    }
    return {};
}

} // namespace tintora
