// SPDX-License-Identifier: GPL-3.0-or-later
// The bell wizard walked from its first page to Finish without a window, as Next would walk it.
#pragma once

#include "core/clock.h"
#include "core/messages.h"
#include "core/records.h"
#include "editors/bell_edit.h"
#include "editors/bell_wizard_pages.h"

#include <optional>
#include <vector>

namespace tintora::cli {

// Presses Next on every page the pages lead to, with the wizard's checks and messages; on the
// dates page `dates`, when given, replace the list, each added as "Add Date" adds it. The first
// refusal goes to `messages` and nothing is returned; otherwise the bell Finish would store, with
// `edit` set as Finish sets it.
std::optional<AlRec> walkBellWizard(const BellTables& tables, BellEdit& edit, BellWizardPages pages,
                                    const std::optional<std::vector<TDateTime>>& dates,
                                    const Clock& clock, Messages& messages);

} // namespace tintora::cli
