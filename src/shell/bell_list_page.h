// SPDX-License-Identifier: GPL-3.0-or-later
// The "Bell List" page: the bells with their on/off boxes, and the "no bells" panel.
#pragma once

#include "core/records.h"

#include <QWidget>
#include <functional>

class QLabel;
class QTableWidget;

namespace tintora {

class BellListPage final : public QWidget {
    Q_OBJECT
public:
    BellListPage();

    // Refills the grid in place; with no bells, shows the panel asking for the first one.
    void fill(const BellTables& tables);
    // The selected bell's number (1-based); 0 when no row is selected.
    int selectedBell() const;
    QTableWidget* grid() const { return grAlarms; }

    // A bell's box was ticked or cleared.
    std::function<void(int bell, bool on)> bellSwitched;
    // A row was double-clicked while there are bells.
    std::function<void()> editRequested;
    // A row was selected, or the selection cleared.
    std::function<void()> selectionChanged;
    // A bell's row was right-clicked: it is selected; `at` is the screen point.
    std::function<void(const QPoint& at)> menuRequested;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rightClicked(const QPoint& gridPos);

    QTableWidget* grAlarms = nullptr;
    QLabel* pnNoAlarms = nullptr;
    int bellCount_ = 0;
};

} // namespace tintora
