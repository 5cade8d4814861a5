// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli exception list|add|remove: the holidays/exceptions changed through the bell store.
#include "bell_file_input.h"
#include "bell_listing.h"
#include "change_output.h"
#include "cli_arguments.h"
#include "commands.h"
#include "core/bell_store.h"
#include "editors/exception_list_lines.h"
#include "editors/exception_wizard_model.h"
#include "exception_options.h"
#include "list_choice.h"
#include "stderr_messages.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tintora::cli {
namespace {

const ExRec& entryAt(const ExList& list, std::int32_t n) {
    return list.ExEntry[static_cast<std::size_t>(n)];
}

// The options filled in on the wizard's pages and Next pressed on each, the name typed on the
// last page (the first page proposes the kind's name). Nothing when the wizard refused.
std::optional<ExList> walkExceptionWizard(CliArguments& args, const ExList& exceptions,
                                          Messages& messages) {
    ExList work = exceptions;
    ExceptionWizardModel wizard(work, true, 0);
    applyExceptionOptions(args, wizard);
    if (!args.ok()) {
        return std::nullopt;
    }
    wizard.next(messages);
    wizard.next(messages);
    if (wizard.page() != ExceptionWizardPage::Name) {
        return std::nullopt;
    }
    if (const std::optional<std::string> name = args.value("--name")) {
        wizard.values.name = *name;
    }
    return wizard.next(messages) ? std::optional<ExList>(work) : std::nullopt;
}

// The exception list after a change, and the line that shows the exception changed.
struct ExceptionEdit {
    ExList after;
    std::string line;
};
// Nothing when the change is refused; the reason is already said.
using ExceptionChange =
    std::function<std::optional<ExceptionEdit>(const ExList& seen, Messages& messages)>;

// exception add and remove: the file read under the writers' lock, the list changed as the
// Holidays/Exceptions dialog changes its working copy, put into force in one store call.
int changeExceptions(CliArguments& args, const std::string& command,
                     const ExceptionChange& change) {
    if (!args.ok()) {
        return args.usageError();
    }
    const std::string bellFile = args.bellFile();
    LockedBellFile file(command, bellFile);
    if (file.status() != 0) {
        return file.status();
    }
    BellTables& tables = file.tables;
    const ExList seen = tables.gExList;
    StderrMessages messages(messagePrefix(command));
    const std::optional<ExceptionEdit> edit = change(seen, messages);
    if (!args.ok()) {
        return args.usageError();
    }
    if (!edit) {
        return 1;
    }
    if (args.flag("--dry-run")) {
        return printed(command, edit->line, true);
    }
    const SystemClock clock;
    BellStore store(tables, bellFile, clock);
    return store.replaceExceptions(seen, edit->after, messages) ? printed(command, edit->line) : 1;
}

CliArguments exceptionArguments(int argc, char** argv, std::size_t operands) {
    return CliArguments(argc, argv,
                        {{"--file", true},
                         {"--dry-run", false},
                         {"--name", true},
                         {"--kind", true},
                         {"--dates", true},
                         {"--from", true},
                         {"--to", true},
                         {"--days", true}},
                        operands);
}

} // namespace

int runExceptionList(int argc, char** argv) {
    const CliArguments args(argc, argv, {{"--file", true}});
    if (!args.ok()) {
        return args.usageError();
    }
    BellTables tables;
    if (const int result = readBellFileFor("exception list", args.bellFile(), tables);
        result != 0) {
        return result;
    }
    std::string lines;
    for (std::int32_t n = 1; n <= tables.gExList.ExCnt; ++n) {
        lines += exceptionLine(n, entryAt(tables.gExList, n)) + '\n';
    }
    return printed("exception list", lines);
}

int runExceptionAdd(int argc, char** argv) {
    CliArguments args = exceptionArguments(argc, argv, 0);
    return changeExceptions(
        args, argv[0],
        [&args](const ExList& seen, Messages& messages) -> std::optional<ExceptionEdit> {
            std::optional<ExList> after = walkExceptionWizard(args, seen, messages);
            if (!after) {
                return std::nullopt;
            }
            std::string line = exceptionLine(after->ExCnt, entryAt(*after, after->ExCnt)) + '\n';
            return ExceptionEdit{std::move(*after), std::move(line)};
        });
}

int runExceptionRemove(int argc, char** argv) {
    const std::string command = argv[0];
    CliArguments args(argc, argv, {{"--file", true}, {"--dry-run", false}}, 1);
    if (args.operands().empty()) {
        args.fail("which exception? (NAME or NUMBER)");
    }
    return changeExceptions(
        args, command, [&](const ExList& seen, Messages&) -> std::optional<ExceptionEdit> {
            std::vector<std::string> names;
            for (std::int32_t n = 1; n <= seen.ExCnt; ++n) {
                const ExRec& entry = entryAt(seen, n);
                names.push_back(entry.ExName.empty() ? ExceptionKindName(entry.ExType)
                                                     : entry.ExName);
            }
            const ListChoice choice = chooseFromList(names, args.operands().front(), "exception");
            if (choice.number == 0) {
                refused(command, choice.problem);
                return std::nullopt;
            }
            // The removed exception is shown as it was.
            ExceptionEdit edit{seen,
                               exceptionLine(choice.number, entryAt(seen, choice.number)) + '\n'};
            edit.after.ExEntry.erase(edit.after.ExEntry.begin() + choice.number);
            edit.after.ExCnt -= 1;
            return edit;
        });
}

} // namespace tintora::cli
