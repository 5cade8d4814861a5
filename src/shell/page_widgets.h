// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces every page of the main window is made of: title, note, grid, "no bells" panel.
#pragma once

#include <QString>
#include <QStringList>

class QLabel;
class QTableWidget;
class QWidget;

namespace tintora {

QLabel* pageTitle(const QString& text, const QString& objectName);
QLabel* pageNote(const QString& text, const QString& objectName);
QTableWidget* pageGrid(const QString& objectName, const QString& accessibleName,
                       const QStringList& headers);
// The white panel over a grid that asks for the first bell.
QLabel* noBellsPanel(QTableWidget* grid, const QString& objectName);
// Covers the grid's rows below its header with the panel; call whenever the grid is resized.
void fitNoBellsPanel(QTableWidget* grid, QLabel* panel);

} // namespace tintora
