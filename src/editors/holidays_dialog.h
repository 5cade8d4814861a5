// SPDX-License-Identifier: GPL-3.0-or-later
// The Holidays/Exceptions dialog and the main window's command that opens it
#pragma once

#include "core/bell_store.h"
#include "core/messages.h"
#include "exception_wizard_dialog.h"
#include "holidays_list_model.h"

#include <QDialog>
#include <QString>
#include <functional>

class QListWidget;
class QPushButton;

namespace tintora {

// Asks for the calendar file to import, offering files that match `filter`; an empty result is
// a cancelled choice. Unset: a file-open dialog.
using CalendarFileChooser = std::function<QString(QWidget* parent, const QString& filter)>;

// The Holidays/Exceptions dialog: a working copy of the global exception list, changed through
// the exception wizard and Delete, put into force by OK. "Import..." brings in a calendar file's
// events after a preview, at once and together with the working copy's unsaved edits.
class HolidaysDialog : public QDialog {
    Q_OBJECT
public:
    HolidaysDialog(BellStore& bells, const WindowMessages& messagesFor, QWidget* mainWindow,
                   CalendarFileChooser chooseCalendar = {});

private:
    void addException();
    void editException();
    void deleteException();
    void putListIntoForce();
    void importCalendar();
    void openWizard();
    void showList();
    void showButtons();

    BellStore& bells_;
    WindowMessages messagesFor_;
    CalendarFileChooser chooseCalendar_;
    HolidaysListModel model_;

    QListWidget* exceptionList_ = nullptr;
    QPushButton* editButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
};

// The main window's "&Holidays/Exceptions..." command: opens the dialog modally over
// `mainWindow` and returns when it is closed.
void ShowHolidaysDialog(BellStore& bells, const WindowMessages& messagesFor, QWidget* mainWindow,
                        CalendarFileChooser chooseCalendar = {});

} // namespace tintora
