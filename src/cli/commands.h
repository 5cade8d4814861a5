#pragma once

// Each subcommand receives its own arguments (argv[0] is the subcommand's name) and returns the
// process's exit status.
namespace tintora::cli {

int runRead(int argc, char** argv);
int runSchedule(int argc, char** argv);
int runDevices(int argc, char** argv);
int runPlay(int argc, char** argv);
int runSntp(int argc, char** argv);
int runStatus(int argc, char** argv);
int runImportHolidays(int argc, char** argv);
int runExportIcs(int argc, char** argv);

} // namespace tintora::cli
