// SPDX-License-Identifier: GPL-3.0-or-later
// Messages shown as modal message boxes over their owner window
#include "shell/message_boxes.h"

#include <QMessageBox>
#include <QWidget>

namespace tintora {
namespace {

// The box lives on the stack only for the modal exec(), which returns the value of the clicked
// standard button; confirm compares that value with Ok.
int showBox(QWidget* owner, QMessageBox::Icon icon, const std::string& text,
            QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, QStringLiteral("Tintora"), QString::fromStdString(text), buttons, owner);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setAccessibleName(QString::fromStdString(text));
    // With no owner, Qt places the box itself; otherwise the box's top-left corner meets the
    // owner's frame, title bar included.
    if (owner != nullptr) {
        box.move(owner->frameGeometry().topLeft());
    }
    return box.exec();
}

} // namespace

void showWithoutWaiting(QWidget* owner, const std::vector<std::string>& texts) {
    QString text;
    for (const std::string& line : texts) {
        // A newline goes between texts and none before the first, so {"a", "b"} gives two lines
        // and an empty list gives an empty box.
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdString(line);
    }
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Tintora"), text,
                                QMessageBox::Ok, owner);
    box->setObjectName(QStringLiteral("StartupMessages"));
    box->setAccessibleName(text);
    // Made on the heap because show() returns at once; closing the box deletes it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    if (owner != nullptr) {
        box->move(owner->frameGeometry().topLeft());
    }
    box->show();
}

void MessageBoxes::warning(const std::string& text) {
    showBox(owner_, QMessageBox::Warning, text, QMessageBox::Ok);
}

void MessageBoxes::information(const std::string& text) {
    showBox(owner_, QMessageBox::Information, text, QMessageBox::Ok);
}

// Cancel and Escape both give false.
bool MessageBoxes::confirm(const std::string& text) {
    return showBox(owner_, QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

} // namespace tintora
