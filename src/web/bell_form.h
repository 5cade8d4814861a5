// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's bell form put into the bell wizard's pages, as the command line's options are.
#pragma once

#include "editors/bell_wizard_pages.h"
#include "web/form_data.h"

#include <optional>
#include <string>

namespace tintora::web {

// "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS" (what a datetime-local field sends), local time.
std::optional<TDateTime> formMoment(const std::string& text);
// The same, for the form's fields.
std::string formMomentText(TDateTime moment);

// The words of the recurrence field: "once", "minutes", "hourly", "daily", "weekly", "annually";
// a bell of another kind (monthly, dates) keeps its kind with "keep".
std::string recurrenceFieldValue(const BellWizardPages& pages);

// Fills the pages from the form's fields: name, sound (the full path, chosen by the caller),
// repeat ("" for once, or seconds), start, recur, every, the weekdays day0..day6 (Sunday first)
// and until (empty: forever). Values the wizard checks itself go in as typed, so that its checks
// judge them with its messages. Returns what no page could hold, or an empty text.
std::string applyBellForm(const FormData& form, const std::string& soundFile,
                          BellWizardPages& pages);

} // namespace tintora::web
