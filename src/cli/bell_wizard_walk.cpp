// SPDX-License-Identifier: GPL-3.0-or-later
// The bell wizard walked from its first page to Finish without a window, as Next would walk it.
#include "bell_wizard_walk.h"

#include "core/kept_messages.h"
#include "editors/bell_date_list.h"
#include "editors/bell_record_builder.h"
#include "editors/bell_wizard_flow.h"

namespace tintora::cli {
namespace {

// The dates page's list made anew from `dates`; false after the first one it refused.
bool fillDates(BellWizardPages& pages, const std::vector<TDateTime>& dates, const Clock& clock,
               Messages& messages) {
    KeptMessages refused;
    BellDateList list(clock, refused);
    for (const TDateTime day : dates) {
        list.addDay(day);
        if (!refused.texts.empty()) {
            messages.warning(refused.texts.front());
            return false;
        }
    }
    pages.dates = list.texts();
    return true;
}

} // namespace

std::optional<AlRec> walkBellWizard(const BellTables& tables, BellEdit& edit, BellWizardPages pages,
                                    const std::optional<std::vector<TDateTime>>& dates,
                                    const Clock& clock, Messages& messages) {
    BellWizardFlow flow(tables, edit, clock, messages);
    // Every Next that passes moves forward, so the name page's Finish or a refusal comes.
    for (;;) {
        if (flow.page() == BellWizardPage::Dates && dates &&
            !fillDates(pages, *dates, clock, messages)) {
            return std::nullopt;
        }
        switch (flow.next(pages)) {
        case BellWizardFlow::Step::Stayed:
            return std::nullopt;
        case BellWizardFlow::Step::Finish:
            return StoredBell(tables, edit, pages, flow);
        case BellWizardFlow::Step::Moved:
            break;
        }
    }
}

} // namespace tintora::cli
