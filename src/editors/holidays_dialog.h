#pragma once

#include "core/clock.h"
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
    Tfrmgexcept(BellTables& tables, const Clock& clock, const WindowMessages& messagesFor,
                HolidaysListModel::Refills refills, QWidget* mainWindow);

private:
    void btnxadd2Click();
    void btnExcept2Click();
    void btndexcept2Click();
    void BitBtn1Click();
    void openWizard();
    void showList();
    void showButtons();

    const Clock& clock_;
    WindowMessages messagesFor_;
    HolidaysListModel::Refills refills_;
    HolidaysListModel model_;

    QListWidget* clExcepts = nullptr;
    QPushButton* btnExcept2 = nullptr;
    QPushButton* btndexcept2 = nullptr;
};

// The main window's "&Holidays/Exceptions..." command: opens the dialog modally over
// `mainWindow` and returns when it is closed.
void ShowHolidaysDialog(BellTables& tables, const Clock& clock, const WindowMessages& messagesFor,
                        HolidaysListModel::Refills refills, QWidget* mainWindow);

} // namespace tintora
