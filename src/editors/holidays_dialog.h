#pragma once

#include "core/bell_book.h"
#include "core/messages.h"
#include "exception_wizard_dialog.h"
#include "holidays_list_model.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace tintora {

// The Holidays/Exceptions dialog: a working copy of the global exception list, changed through
// the exception wizard and Delete, put into force by OK.
class Tfrmgexcept : public QDialog {
    Q_OBJECT
public:
    Tfrmgexcept(BellBook& bells, const WindowMessages& messagesFor, QWidget* mainWindow);

private:
    void btnxadd2Click();
    void btnExcept2Click();
    void btndexcept2Click();
    void BitBtn1Click();
    void openWizard();
    void showList();
    void showButtons();

    BellBook& bells_;
    WindowMessages messagesFor_;
    HolidaysListModel model_;

    QListWidget* clExcepts = nullptr;
    QPushButton* btnExcept2 = nullptr;
    QPushButton* btndexcept2 = nullptr;
};

// The main window's "&Holidays/Exceptions..." command: opens the dialog modally over
// `mainWindow` and returns when it is closed.
void ShowHolidaysDialog(BellBook& bells, const WindowMessages& messagesFor, QWidget* mainWindow);

} // namespace tintora
