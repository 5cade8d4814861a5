// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli bell list|add|edit|remove|on|off: the bells changed through the shared bell store.
#include "bell_file_input.h"
#include "bell_listing.h"
#include "bell_options.h"
#include "bell_wizard_walk.h"
#include "change_output.h"
#include "cli_arguments.h"
#include "commands.h"
#include "core/bell_store.h"
#include "core/fixed_clock.h"
#include "editors/bell_record_builder.h"
#include "list_choice.h"
#include "stderr_messages.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tintora::cli {
namespace {

// The one problem text for a bell command given no operand.
const std::string WhichBell = "which bell? (NAME or NUMBER)";

// --now, for the wizard's checks against the present, or the computer's clock.
std::unique_ptr<Clock> commandClock(const std::optional<TDateTime>& now) {
    // With --now the wizard's present is fixed, so its checks against the present give the same
    // answer on every run.
    if (now) {
        return std::make_unique<FixedClock>(*now);
    }
    return std::make_unique<SystemClock>();
}

// Alarms is read from slot 1 to AlarmCount; slot 0 never appears in the names.
std::vector<std::string> bellNames(const BellTables& tables) {
    std::vector<std::string> names;
    for (std::int32_t n = 1; n <= tables.AlarmCount; ++n) {
        names.push_back(tables.Alarms[static_cast<std::size_t>(n)].alname);
    }
    return names;
}

// There is no range check: n must be from 1 to AlarmCount, as the loops and a non-zero choice give
// it.
const AlRec& bellAt(const BellTables& tables, std::int32_t n) {
    return tables.Alarms[static_cast<std::size_t>(n)];
}

enum class Switch { On, Off, Remove };

// bell on, off and remove: one bell, named by the operand, changed in one store call.
int switchBell(int argc, char** argv, Switch change) {
    const std::string command = argv[0];
    // At most one operand; the parser refuses a second.
    CliArguments args(argc, argv, {{"--file", true}, {"--dry-run", false}}, 1);
    if (args.operands().empty()) {
        args.fail(WhichBell);
    }
    if (!args.ok()) {
        return args.usageError();
    }
    const std::string bellFile = args.bellFile();
    LockedBellFile file(command, bellFile);
    if (file.status() != 0) {
        return file.status();
    }
    BellTables& tables = file.tables;
    // A number of 0 means no bell matched, and `problem` says why.
    const ListChoice choice = chooseFromList(bellNames(tables), args.operands().front(), "bell");
    if (choice.number == 0) {
        return refused(command, choice.problem);
    }
    // A copy, so that on and off show the changed state without touching the tables before the
    // store call.
    AlRec after = bellAt(tables, choice.number);
    if (change != Switch::Remove) {
        after.enabled = change == Switch::On;
    }
    // A removed bell is shown as it was.
    const std::string line = bellLine(choice.number, after) + '\n';
    // A dry run returns before any store is made, so nothing is written; the lock is released as
    // `file` goes out of scope.
    if (args.flag("--dry-run")) {
        return printed(command, line, true);
    }
    StderrMessages messages(messagePrefix(command));
    // These commands take no --now, so the store always uses the computer's clock.
    const SystemClock clock;
    BellStore store(tables, bellFile, clock);
    const bool done = change == Switch::Remove
                          ? store.remove(choice.number, messages)
                          : store.setEnabled(choice.number, change == Switch::On, messages);
    // The store has already reported its failure through `messages`, so only the status is
    // returned.
    return done ? printed(command, line) : 1;
}

// bell add and edit: the options filled into the wizard's pages, checked by the wizard's flow,
// stored by the one store call the wizard's Finish makes.
int writeBell(int argc, char** argv, bool adding) {
    const std::string command = argv[0];
    // add takes no operand and edit takes one.
    CliArguments args = bellArguments(argc, argv, adding ? 0 : 1);
    // A malformed --now records its problem and yields nothing, so the system clock is made here,
    // but the command still ends in usageError below.
    const std::unique_ptr<Clock> clock = commandClock(args.moment("--now"));
    // Only the presence of --start is checked here; its form is judged when the options are
    // applied.
    if (adding && !args.value("--start")) {
        args.fail("when does it first ring? (--start YYYY-MM-DDTHH:MM:SS)");
    }
    if (!adding && args.operands().empty()) {
        args.fail(WhichBell);
    }
    if (!args.ok()) {
        return args.usageError();
    }
    const std::string bellFile = args.bellFile();
    LockedBellFile file(command, bellFile);
    if (file.status() != 0) {
        return file.status();
    }
    BellTables& tables = file.tables;
    // A new bell gets the number after the last one; for edit it is replaced by the chosen bell's
    // number.
    BellEdit edit{.CurAlarm = tables.AlarmCount + 1, .NewAlarm = adding, .DupAlarm = false};
    BellWizardPages pages = NewBellPages(clock->now());
    if (!adding) {
        const ListChoice choice =
            chooseFromList(bellNames(tables), args.operands().front(), "bell");
        if (choice.number == 0) {
            return refused(command, choice.problem);
        }
        edit.CurAlarm = choice.number;
        pages = LoadBellPages(bellAt(tables, choice.number), clock->now(), true);
    }
    // Whether an option goes with the bell can depend on the bell as it is in the file.
    const std::optional<std::vector<TDateTime>> dates = applyBellOptions(args, pages);
    // Options the pages cannot hold end here with status 2, before the wizard checks anything or
    // prints a message.
    if (!args.ok()) {
        return args.usageError();
    }

    StderrMessages messages(messagePrefix(command));
    // The wizard's refusals go to stderr through `messages`, and the command returns 1.
    const std::optional<AlRec> bell = walkBellWizard(tables, edit, pages, dates, *clock, messages);
    if (!bell) {
        return 1;
    }
    // A dry run prints the wizard's bell under the number it would have and leaves the tables
    // unchanged.
    if (args.flag("--dry-run")) {
        return printed(command, bellLine(edit.CurAlarm, *bell) + '\n', true);
    }
    BellStore store(tables, bellFile, *clock);
    // edit passes the bell as read from the locked file together with the new one.
    const bool stored =
        adding ? store.add(*bell, messages)
               : store.replace(edit.CurAlarm, bellAt(tables, edit.CurAlarm), *bell, messages);
    if (!stored) {
        return 1;
    }
    // The line is read back from the tables after the store call, not taken from the wizard's
    // result.
    return printed(command, bellLine(edit.CurAlarm, bellAt(tables, edit.CurAlarm)) + '\n');
}

} // namespace

int runBellList(int argc, char** argv) {
    const CliArguments args(argc, argv, {{"--file", true}});
    if (!args.ok()) {
        return args.usageError();
    }
    BellTables tables;
    if (const int result = readBellFileFor("bell list", args.bellFile(), tables); result != 0) {
        return result;
    }
    std::string lines;
    // A file with no bells prints nothing and still exits 0.
    for (std::int32_t n = 1; n <= tables.AlarmCount; ++n) {
        lines += bellLine(n, bellAt(tables, n)) + '\n';
    }
    return printed("bell list", lines);
}

int runBellAdd(int argc, char** argv) {
    return writeBell(argc, argv, true);
}

int runBellEdit(int argc, char** argv) {
    return writeBell(argc, argv, false);
}

// remove, on and off share switchBell and differ only in the Switch value.
int runBellRemove(int argc, char** argv) {
    return switchBell(argc, argv, Switch::Remove);
}

int runBellOn(int argc, char** argv) {
    return switchBell(argc, argv, Switch::On);
}

int runBellOff(int argc, char** argv) {
    return switchBell(argc, argv, Switch::Off);
}

} // namespace tintora::cli
