// SPDX-License-Identifier: GPL-3.0-or-later
// The "Bell List" page: the bells with their on/off boxes, and the "no bells" panel.
#include "shell/bell_list_page.h"

#include "shell/page_widgets.h"
#include "ui/named_widget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tintora {
namespace {

// Individual gets the "once" icon and SDate the "end" icon; Forever, XTimes and any other value
// fall through to the "forever" icon.
QIcon repeatIcon(AlarmRepTypes endType) {
    switch (endType) {
    case AlarmRepTypes::Individual:
        return QIcon(QStringLiteral(":/tintora/icons/rep_once.svg")); // imgreponce
    case AlarmRepTypes::SDate:
        return QIcon(QStringLiteral(":/tintora/icons/rep_end.svg")); // imgrepend
    case AlarmRepTypes::Forever:
    case AlarmRepTypes::XTimes:
        break;
    }
    return QIcon(QStringLiteral(":/tintora/icons/rep_forever.svg")); // imgrepforever
}

// Reuses the cell's item when it has one, so items stay the same objects across refills. Otherwise
// it creates one, which the grid then holds.
QTableWidgetItem* gridItem(QTableWidget* grid, int row, int column) {
    QTableWidgetItem* item = grid->item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    return item;
}

} // namespace

// Builds the title, the note, a three-column grid (on/off box, repeat icon, name) and the "no
// bells" panel. Each grid signal is passed on only when its callback has been set.
BellListPage::BellListPage() {
    named(this, QStringLiteral("pgBellList"), QStringLiteral("Bell List"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pageTitle(QStringLiteral("Bell List"), QStringLiteral("lblBellListTitle")));
    layout->addWidget(pageNote(QStringLiteral("Click on the Add Bell button to add a bell or "
                                              "double-click on an existing bell to edit the bell:"),
                               QStringLiteral("lblBellListNote")));
    grAlarms = pageGrid(QStringLiteral("grAlarms"), QStringLiteral("Bells"),
                        {QString(), QString(), QStringLiteral("Bell Name")});
    // The box and icon columns are 30 pixels wide; the name column takes the rest.
    grAlarms->setColumnWidth(0, 30);
    grAlarms->setColumnWidth(1, 30);
    grAlarms->setIconSize(QSize(16, 16));
    grAlarms->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(grAlarms, 1);
    pnNoAlarms = noBellsPanel(grAlarms, QStringLiteral("pnNoAlarms"));
    // The rows' area settles after the grid's own resize: follow it, not the grid.
    grAlarms->viewport()->installEventFilter(this);

    // Only changes in column 0 report. Rows are 0-based and bells 1-based, so row 0 reports bell
    // 1. Check states that fill sets do not report, because fill blocks the grid's signals.
    connect(grAlarms, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == 0 && bellSwitched) {
            bellSwitched(item->row() + 1, item->checkState() == Qt::Checked);
        }
    });
    connect(grAlarms, &QTableWidget::cellDoubleClicked, this, [this] {
        // With no bells the placeholder row can still be double-clicked; bellCount_ of 0
        // suppresses the edit request.
        if (bellCount_ > 0 && editRequested) {
            editRequested();
        }
    });
    connect(grAlarms, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { rightClicked(pos); });
    connect(grAlarms->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (selectionChanged) {
            selectionChanged();
        }
    });
}

// The current row is kept across the refill and clamped to the new size. Example: with row 4
// current and 3 bells left, row 2 becomes current. With no current row (-1), row 0 is used.
void BellListPage::fill(const BellTables& tables) {
    const int currentRow = std::max(0, grAlarms->currentRow());
    // Keeps itemChanged quiet while check states are set, so a refill never calls bellSwitched.
    // Signals resume when the blocker goes out of scope.
    const QSignalBlocker block(grAlarms);
    bellCount_ = tables.AlarmCount;
    if (tables.AlarmCount == 0) {
        grAlarms->clearContents();
        // A single placeholder row, with text only in the name column.
        grAlarms->setRowCount(1);
        grAlarms->setItem(0, 2,
                          new QTableWidgetItem(QStringLiteral(
                              "Please click on the Add Bell button to create a bell.")));
        pnNoAlarms->show();
        return;
    }
    pnNoAlarms->hide();
    grAlarms->setRowCount(tables.AlarmCount);
    for (int n = 1; n <= tables.AlarmCount; ++n) {
        // Bells are numbered 1..AlarmCount in Alarms, so bell n goes in row n - 1.
        const AlRec& bell = tables.Alarms[static_cast<std::size_t>(n)];
        // Items are refilled in place: a refill may run inside the check box's own signal.
        QTableWidgetItem* check = gridItem(grAlarms, n - 1, 0);
        // The flags leave out editing, so the name cannot be changed in the grid itself.
        check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        check->setCheckState(bell.enabled ? Qt::Checked : Qt::Unchecked);
        check->setData(Qt::AccessibleTextRole, QStringLiteral("Bell on"));
        gridItem(grAlarms, n - 1, 1)->setIcon(repeatIcon(bell.tm.AlEndType));
        gridItem(grAlarms, n - 1, 2)->setText(QString::fromStdString(bell.alname));
    }
    // The toolbar's commands act on the current row: there always is one while there are bells.
    grAlarms->setCurrentCell(std::clamp(currentRow, 0, tables.AlarmCount - 1), 2);
}

int BellListPage::selectedBell() const {
    // The current row without a selection (after Ctrl+click) is not shown as chosen: no bell.
    const QModelIndexList rows = grAlarms->selectionModel()->selectedRows();
    // Returns 0 when no bells exist, even if the placeholder row is selected.
    return rows.isEmpty() || bellCount_ == 0 ? 0 : rows.front().row() + 1;
}

void BellListPage::rightClicked(const QPoint& gridPos) {
    const int row = grAlarms->rowAt(gridPos.y());
    // rowAt gives -1 below the last row. With no bells, the placeholder row 0 is rejected because
    // 0 + 1 > 0.
    if (row < 0 || row + 1 > bellCount_) {
        return;
    }
    grAlarms->selectRow(row);
    // Pending events, including the repaint of the new selection, are handled before the menu
    // callback runs.
    QCoreApplication::processEvents();
    if (menuRequested) {
        // The position arrives in viewport coordinates, so it is mapped from the viewport to a
        // screen point.
        menuRequested(grAlarms->viewport()->mapToGlobal(gridPos));
    }
}

bool BellListPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grAlarms->viewport() && event->type() == QEvent::Resize) {
        fitNoBellsPanel(grAlarms, pnNoAlarms);
    }
    // The event is always passed on, so resizes still reach the viewport.
    return QWidget::eventFilter(watched, event);
}

} // namespace tintora
