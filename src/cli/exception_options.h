// SPDX-License-Identifier: GPL-3.0-or-later
// The options that describe an exception, put into the exception wizard as a user would fill it.
#pragma once

#include "cli_arguments.h"
#include "editors/exception_wizard_model.h"

namespace tintora::cli {

// Fills the wizard's first two pages as --kind, --dates, --from, --to and --days say, the dates
// added as "Add Date" adds them. What no page could hold fails `args`: an unknown kind or
// weekday, a date or time written otherwise, an option that does not go with the kind.
void applyExceptionOptions(CliArguments& args, ExceptionWizardModel& wizard);

} // namespace tintora::cli
