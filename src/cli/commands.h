// SPDX-License-Identifier: GPL-3.0-or-later
// The tintora-cli subcommands, one entry point each, returning the exit status
#pragma once

// Each subcommand receives its own arguments (argv[0] is the subcommand's name, "bell add" for one
// of a group) and returns the process's exit status.
namespace tintora::cli {

int runRead(int argc, char** argv);
int runSchedule(int argc, char** argv);
int runDevices(int argc, char** argv);
int runPlay(int argc, char** argv);
int runSntp(int argc, char** argv);
int runStatus(int argc, char** argv);
int runImportHolidays(int argc, char** argv);
int runExportIcs(int argc, char** argv);
int runRing(int argc, char** argv);
int runStop(int argc, char** argv);
int runEmergency(int argc, char** argv);
int runBellList(int argc, char** argv);
int runBellAdd(int argc, char** argv);
int runBellEdit(int argc, char** argv);
int runBellRemove(int argc, char** argv);
int runBellOn(int argc, char** argv);
int runBellOff(int argc, char** argv);
int runExceptionList(int argc, char** argv);
int runExceptionAdd(int argc, char** argv);
int runExceptionRemove(int argc, char** argv);
int runWebEnable(int argc, char** argv);
int runWebDisable(int argc, char** argv);
int runWebUserAdd(int argc, char** argv);
int runWebUserRemove(int argc, char** argv);
int runWebUserPasswd(int argc, char** argv);
int runZones(int argc, char** argv);
int runZoneAdd(int argc, char** argv);
int runZoneRemove(int argc, char** argv);
int runBellZones(int argc, char** argv);

} // namespace tintora::cli
