// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a subcommand reads its bell file, and the one message when it cannot.
#include "bell_file_input.h"

#include "change_output.h"
#include "core/bell_file.h"
#include "core/kept_messages.h"
#include "stderr_messages.h"

#include <cstdio>

namespace tintora::cli {

int readBellFileFor(const std::string& command, const std::string& path, BellTables& tables) {
    KeptMessages said;
    const int result = ReadBellFile(path, tables, said);
    if (result == 254) {
        // The reader names the file and the system's reason; a missing file it leaves to us.
        const std::string why = said.texts.empty() ? "cannot open " + path : said.texts.front();
        std::fprintf(stderr, "tintora-cli %s: %s\n", command.c_str(), why.c_str());
        return result;
    }
    StderrMessages messages;
    for (const std::string& text : said.texts) {
        messages.warning(text);
    }
    return result;
}

LockedBellFile::LockedBellFile(const std::string& command, const std::string& path)
    : lock_(path) {
    status_ =
        lock_.busy() ? refused(command, BellFileBusy) : readBellFileFor(command, path, tables);
}

} // namespace tintora::cli
