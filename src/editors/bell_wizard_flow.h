// SPDX-License-Identifier: GPL-3.0-or-later
// The bell wizard's page flow, its refusal texts and the interval page per bell kind
#pragma once

#include "bell_edit.h"
#include "bell_wizard_pages.h"
#include "core/clock.h"
#include "core/messages.h"
#include "core/records.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tintora {

// The refusal texts of the bell wizard that no older text fixes; see docs/bell-wizard.md.
inline const std::string RepeatTimeNotWholeMessage = "Invalid value for repeat time";
inline const std::string RepeatTimeRangeMessage = "Repeat time must be 2 to 1000 seconds";
inline const std::string IntervalBelowOneMessage = "Repeat value must be at least 1";

inline const std::string NextCaption = "Next >>";
inline const std::string FinishCaption = "Finish";

// Optional sign and decimal digits, blanks around allowed, within the 32-bit range.
std::optional<std::int32_t> parseWholeNumber(const std::string& text);

// What page 8 shows for the kind chosen on page 4.
struct IntervalPage {
    std::string prompt;
    std::string note;
    std::int32_t maximum = 0;
};
// The interval page of Minute, Hourly, Daily and Annually; nullopt for the other kinds.
std::optional<IntervalPage> intervalPageFor(AlTypes kind);

// The bell wizard's page flow: which page shows, the Next and Previous buttons, and the checks
// each page makes before the wizard moves on. Pages are numbered 1 to 9. Reads NewAlarm and
// DupAlarm of the edit, Alarms and AlarmCount of the tables; changes nothing in them.
class BellWizardFlow {
public:
    enum class Step { Stayed, Moved, Finish };

    BellWizardFlow(const BellTables& tables, const BellEdit& edit, const Clock& clock,
                   Messages& messages);

    // Checks the page shown. Stayed: refused with a warning. Finish: page 9's name passed and the
    // bell is to be stored.
    Step next(const BellWizardPages& pages);
    // Moves back without checks; on page 1 nothing happens.
    void previous(const BellWizardPages& pages);

    int page() const { return page_; }
    bool previousEnabled() const { return previousEnabled_; }
    const std::string& nextCaption() const { return nextCaption_; }
    // Page 8's texts and maximum; empty until page 4 is first left with an interval kind.
    const IntervalPage& intervalPage() const { return intervalPage_; }

    // Values kept between pages, read by the record builder on Finish.
    TDateTime startdt() const { return startdt_; }
    TDateTime repend() const { return repend_; }
    std::int32_t weekrepx() const { return weekrepx_; }
    std::int32_t repnum() const { return repnum_; }
    std::int32_t repeatTime() const { return repeatTime_; }
    AlTypes kind() const { return kind_; }

private:
    bool checkSound(const BellWizardPages& pages);
    bool checkStart(const BellWizardPages& pages);
    bool checkRepetition(const BellWizardPages& pages);
    void leaveFrequency(const BellWizardPages& pages);
    bool checkMonthly(const BellWizardPages& pages);
    bool checkWeekly(const BellWizardPages& pages);
    bool checkDates(const BellWizardPages& pages);
    bool checkInterval(const BellWizardPages& pages);
    bool checkName(const BellWizardPages& pages);
    bool refuse(const std::string& message);
    void show(int page, const std::string& caption);

    const BellTables& tables_;
    const BellEdit& edit_;
    const Clock& clock_;
    Messages& messages_;
    int page_ = 1;
    bool previousEnabled_ = false;
    std::string nextCaption_ = NextCaption;
    IntervalPage intervalPage_;
    TDateTime startdt_ = 0;
    TDateTime repend_ = 0;
    std::int32_t weekrepx_ = 0;
    std::int32_t repnum_ = 0;
    std::int32_t repeatTime_ = 0;
    AlTypes kind_ = AlTypes::Daily;
};

} // namespace tintora
