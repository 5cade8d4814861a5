// SPDX-License-Identifier: GPL-3.0-or-later
// The bell list's tooltip on a switched-on bell without a schedule entry: why it does not ring.
#include "shell/bell_list_tips.h"

#include "core/schedule_absence.h"

#include <QHelpEvent>
#include <QTableWidget>
#include <QToolTip>

namespace tintora {

// The grid is the parent, so the tips object goes with the grid. Tables and clock are held by
// reference and must outlive it.
BellListTips::BellListTips(QTableWidget* grid, const BellTables& tables, const Clock& scheduleClock)
    : QObject(grid)
    , grid_(grid)
    , tables_(tables)
    , clock_(scheduleClock) {
    grid_->viewport()->installEventFilter(this);
}

// Out-of-range numbers and switched-off bells give no tip. Otherwise WhyNotScheduled decides,
// using the schedule clock's time at the moment of asking.
std::optional<std::string> BellListTips::tipFor(int bell) const {
    if (bell < 1 || bell > tables_.AlarmCount ||
        !tables_.Alarms[static_cast<std::size_t>(bell)].enabled) {
        return std::nullopt;
    }
    return WhyNotScheduled(tables_, bell, clock_.now());
}

bool BellListTips::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip || watched != grid_->viewport()) {
        return QObject::eventFilter(watched, event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    // rowAt returns -1 outside the rows, which gives bell 0 and therefore no tip.
    const auto tip = tipFor(grid_->rowAt(help->pos().y()) + 1);
    if (tip) {
        QToolTip::showText(help->globalPos(), QString::fromStdString(*tip), grid_->viewport());
    } else {
        QToolTip::hideText();
    }
    // Every tooltip event on the viewport is consumed, so the grid's own item tooltips never show
    // there.
    return true;
}

} // namespace tintora
