// SPDX-License-Identifier: GPL-3.0-or-later
// The "Bell Schedule" page: the next bells with their moments, and the "no bells" panel.
#pragma once

#include "core/records.h"

#include <QWidget>

class QLabel;
class QTableWidget;

namespace tintora {

class SchedulePage final : public QWidget {
    Q_OBJECT
public:
    SchedulePage();

    // Refills the grid from the schedule; with no bells the grid keeps what it shows.
    void fill(const BellTables& tables);
    void showNoBellsPanel(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* grEvents = nullptr;
    QLabel* pnNoAlarms2 = nullptr;
};

} // namespace tintora
