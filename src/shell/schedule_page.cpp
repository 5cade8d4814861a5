// SPDX-License-Identifier: GPL-3.0-or-later
// The "Bell Schedule" page: the next bells with their moments, and the "no bells" panel.
#include "shell/schedule_page.h"

#include "core/moment_text.h"
#include "shell/page_widgets.h"
#include "ui/named_widget.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tintora {
namespace {

QTableWidgetItem* textItem(const std::string& text) {
    return new QTableWidgetItem(QString::fromStdString(text));
}

} // namespace

SchedulePage::SchedulePage() {
    named(this, QStringLiteral("pgSchedule"), QStringLiteral("Bell Schedule"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        pageTitle(QStringLiteral("Bell Schedule"), QStringLiteral("lblScheduleTitle")));
    layout->addWidget(pageNote(
        QStringLiteral("The list below indicates the next 40 bells which will be activated."),
        QStringLiteral("lblScheduleNote")));
    grEvents = pageGrid(QStringLiteral("grEvents"), QStringLiteral("Bell schedule"),
                        {QStringLiteral("#"), QStringLiteral("Time"), QStringLiteral("Alarm")});
    grEvents->setColumnWidth(0, 30);
    grEvents->setColumnWidth(1, 138);
    // The names take what the window leaves them, so the grid never needs to scroll sideways.
    grEvents->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grEvents->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grEvents->setWordWrap(false);
    layout->addWidget(grEvents, 1);
    pnNoAlarms2 = noBellsPanel(grEvents, QStringLiteral("pnNoAlarms2"));
    // The rows' area settles after the grid's own resize: follow it, not the grid.
    grEvents->viewport()->installEventFilter(this);
}

void SchedulePage::fill(const BellTables& tables) {
    if (tables.AlarmCount == 0) {
        return;
    }
    grEvents->clearContents();
    grEvents->setRowCount(std::max(1, tables.SchedCount));
    for (int i = 1; i <= tables.SchedCount; ++i) {
        const AlarmSchedT& entry = tables.AlarmSched[static_cast<std::size_t>(i)];
        grEvents->setItem(i - 1, 0, textItem(std::to_string(i)));
        grEvents->setItem(i - 1, 1, textItem(MomentText(entry.altime)));
        grEvents->setItem(i - 1, 2,
                          textItem(tables.Alarms[static_cast<std::size_t>(entry.alnumber)].alname));
    }
    // The design's 138 pixels were measured for another font: never cut a moment text.
    const int widest =
        grEvents->fontMetrics().horizontalAdvance(QStringLiteral("12/30/2099 12:00:00AM"));
    grEvents->setColumnWidth(1, std::max(138, widest + 12));
    grEvents->selectRow(0);
}

void SchedulePage::showNoBellsPanel(bool shown) {
    pnNoAlarms2->setVisible(shown);
}

bool SchedulePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grEvents->viewport() && event->type() == QEvent::Resize) {
        fitNoBellsPanel(grEvents, pnNoAlarms2);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tintora
