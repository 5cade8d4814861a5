// SPDX-License-Identifier: GPL-3.0-or-later
// What the commands that change bells print: the lines they changed, refusals, a dry run's note.
#include "change_output.h"

#include <cstdio>

namespace tintora::cli {

std::string messagePrefix(const std::string& command) {
    return "tintora-cli " + command + ": ";
}

int refused(const std::string& command, const std::string& problem) {
    const std::string line = messagePrefix(command) + problem + '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    return 1;
}

int printed(const std::string& command, const std::string& lines, bool dryRun) {
    const std::string text = dryRun ? lines + "Dry run: nothing was written.\n" : lines;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::perror(("tintora-cli " + command).c_str());
        return 1;
    }
    return 0;
}

} // namespace tintora::cli
