// SPDX-License-Identifier: GPL-3.0-or-later
// The bell wizard's "Ring in": the zones from the settings, each bell's beside the bell file.
#pragma once

#include "editors/bell_wizard_dialog.h"

namespace tintora {

// Offers the zones kept in the user's settings store and the edited bell's choice from the zone
// file beside the bell file; Finish writes the choice there (a failure goes to `messages`).
void offerBellZones(BellWizardContext& context, Messages& messages);

} // namespace tintora
