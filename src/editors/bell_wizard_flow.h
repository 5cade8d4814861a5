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

// What the interval page shows for the kind chosen on the frequency page.
struct IntervalPage {
    std::string prompt;
    std::string note;
    std::int32_t maximum = 0;
};
// The interval page of Minute, Hourly, Daily and Annually; nullopt for the other kinds.
std::optional<IntervalPage> intervalPageFor(AlTypes kind);

// The bell wizard's page flow: which page shows, the Next and Previous buttons, and the checks
// each page makes before the wizard moves on. Reads NewAlarm and
// DupAlarm of the edit, Alarms and AlarmCount of the tables; changes nothing in them.
class BellWizardFlow {
public:
    enum class Step { Stayed, Moved, Finish };

    BellWizardFlow(const BellTables& tables, const BellEdit& edit, const Clock& clock,
                   Messages& messages);

    // Checks the page shown. Stayed: refused with a warning. Finish: the name page's name passed
    // and the bell is to be stored.
    Step next(const BellWizardPages& pages);
    // Moves back without checks; on the sound page nothing happens.
    void previous(const BellWizardPages& pages);

    BellWizardPage page() const { return page_; }
    bool previousEnabled() const { return previousEnabled_; }
    const std::string& nextCaption() const { return nextCaption_; }
    // The interval page's texts and maximum; empty until the frequency page is first left with an
    // interval kind.
    const IntervalPage& intervalPage() const { return intervalPage_; }

    // Values kept between pages, read by the record builder on Finish.
    // The first ring: the start day with the start time.
    TDateTime startMoment() const { return startMoment_; }
    // The end day with the end time, when the bell repeats until a date.
    TDateTime endMoment() const { return endMoment_; }
    // X of "Every X weeks", when that weekly choice is made.
    std::int32_t everyXWeeks() const { return everyXWeeks_; }
    // Minutes, hours, days or years between rings, by the kind of the interval page.
    std::int32_t interval() const { return interval_; }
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
    void show(BellWizardPage page, const std::string& caption);

    const BellTables& tables_;
    const BellEdit& edit_;
    const Clock& clock_;
    Messages& messages_;
    BellWizardPage page_ = BellWizardPage::Sound;
    bool previousEnabled_ = false;
    std::string nextCaption_ = NextCaption;
    IntervalPage intervalPage_;
    TDateTime startMoment_ = 0;
    TDateTime endMoment_ = 0;
    std::int32_t everyXWeeks_ = 0;
    std::int32_t interval_ = 0;
    std::int32_t repeatTime_ = 0;
    AlTypes kind_ = AlTypes::Daily;
};

} // namespace tintora
