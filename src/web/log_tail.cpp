// SPDX-License-Identifier: GPL-3.0-or-later
// The last lines of the program's log, for the web page's Log and Status pages.
#include "web/log_tail.h"

#include "core/files.h"
#include "shell/log_writer.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <sstream>

namespace tintora::web {
namespace {

// Only the last three names of listLogFiles' list are read, so the tail never spans more than
// three files, whatever `count` asks for.
constexpr std::size_t FilesRead = 3;
constexpr std::uint64_t MostBytesPerFile = 8 * 1024 * 1024;

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::vector<std::string> logTail(const std::string& folder, const std::string& search,
                                 std::size_t count) {
    const std::vector<std::string> names = listLogFiles(folder);
    // With five names `first` is 2 and names 2 to 4 are read; with two names `first` is 0 and both
    // are read.
    const std::size_t first = names.size() > FilesRead ? names.size() - FilesRead : 0;
    // The search and each line are lowered the same way, so the match ignores ASCII case; an empty
    // search keeps every non-empty line.
    const std::string wanted = lowerCase(search);
    std::deque<std::string> lines;
    for (std::size_t n = first; n < names.size(); ++n) {
        const WholeFile file = readWholeFile(folder + "/" + names[n], MostBytesPerFile);
        // When readWholeFile gives no bytes, the file counts as empty text and adds no lines.
        std::istringstream text(file.bytes.value_or(""));
        std::string line;
        while (std::getline(text, line)) {
            // getline strips only the '\n', so a line ending in "\r\n" also loses its '\r' here.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            // These three leading bytes are removed so the line is matched and shown without them.
            if (line.starts_with("\xEF\xBB\xBF")) {
                line.erase(0, 3);
            }
            if (line.empty() ||
                (!wanted.empty() && lowerCase(line).find(wanted) == std::string::npos)) {
                continue;
            }
            lines.push_back(std::move(line));
            // The deque is a sliding window that drops its oldest line once it holds count + 1, so
            // a count of 0 keeps nothing; files are read in list order, so lines stay oldest first
            // across files.
            if (lines.size() > count) {
                lines.pop_front();
            }
        }
    }
    return {lines.begin(), lines.end()};
}

} // namespace tintora::web
