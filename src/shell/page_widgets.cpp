// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces every page of the main window is made of: title, note, grid, "no bells" panel.
#include "shell/page_widgets.h"

#include "ui/named_widget.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace tintora {

// The title is bold and 1.4 times the label's default font size, so 10 pt becomes 14 pt; its text
// is also its accessible name.
QLabel* pageTitle(const QString& text, const QString& objectName) {
    auto* label = named(new QLabel(text), objectName, text);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    label->setFont(font);
    return label;
}

QLabel* pageNote(const QString& text, const QString& objectName) {
    auto* label = named(new QLabel(text), objectName, text);
    label->setWordWrap(true);
    return label;
}

QTableWidget* pageGrid(const QString& objectName, const QString& accessibleName,
                       const QStringList& headers) {
    // The grid starts with one row and one column per header, so three headers give a 1 by 3 grid;
    // the caller fills or clears the rows.
    auto* table =
        named(new QTableWidget(1, static_cast<int>(headers.size())), objectName, accessibleName);
    table->setHorizontalHeaderLabels(headers);
    // Selection takes whole rows, one at a time, and cells cannot be edited in place: the grid
    // shows rows and lets the user pick one.
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    // Clicking a header neither selects a column nor sorts the rows.
    table->horizontalHeader()->setSectionsClickable(false);
    table->setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: #eef3fb; }"));
    return table;
}

// The label is a child of the grid, so it is drawn over the grid and deleted with it; it covers
// nothing until fitNoBellsPanel places it.
QLabel* noBellsPanel(QTableWidget* grid, const QString& objectName) {
    const QString text =
        QStringLiteral("Please click on the Add Bell button to begin creating bells.");
    auto* panel = named(new QLabel(text, grid), objectName, text);
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral("background: white; color: black; padding: 6px;"));
    panel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    panel->setWordWrap(true);
    return panel;
}

void fitNoBellsPanel(QTableWidget* grid, QLabel* panel) {
    // The whole area of the rows, below the header: the placeholder row must not show through.
    const QRect rows = grid->viewport()->geometry();
    panel->setGeometry(rows);
    panel->setMaximumWidth(rows.width());
    // The 12-pixel right margin keeps wrapped text clear of the grid's right edge.
    panel->setContentsMargins(0, 0, 12, 0);
}

} // namespace tintora
