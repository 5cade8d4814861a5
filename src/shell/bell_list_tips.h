// SPDX-License-Identifier: GPL-3.0-or-later
// The bell list's tooltip on a switched-on bell without a schedule entry: why it does not ring.
#pragma once

#include "core/clock.h"
#include "core/records.h"

#include <QObject>
#include <optional>
#include <string>

class QTableWidget;

namespace tintora {

// Computed when the pointer rests on a row, from the schedule as it stands then.
class BellListTips final : public QObject {
public:
    // `grid` lists bell n in row n - 1; `scheduleClock` is the clock the schedule was built on.
    BellListTips(QTableWidget* grid, const BellTables& tables, const Clock& scheduleClock);

    // The tip for bell n (1..AlarmCount); nothing for a bell that is scheduled or switched off.
    std::optional<std::string> tipFor(int bell) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* grid_;
    const BellTables& tables_;
    const Clock& clock_;
};

} // namespace tintora
