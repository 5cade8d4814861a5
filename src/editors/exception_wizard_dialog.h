// SPDX-License-Identifier: GPL-3.0-or-later
// The three-page exception wizard dialog over a working exception list
#pragma once

#include "core/clock.h"
#include "core/messages.h"
#include "exception_wizard_model.h"

#include <QDialog>
#include <functional>
#include <memory>

class QButtonGroup;
class QCalendarWidget;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace tintora {

class TimeField;

// Messages shown as boxes over `window` (their corner at its top-left corner).
using WindowMessages = std::function<std::unique_ptr<Messages>(QWidget* window)>;

// The three-page exception wizard. It edits the working list it is given; the
// Holidays/Exceptions dialog opens it modally and refills its list when it is accepted.
class ExceptionWizardDialog : public QDialog {
    Q_OBJECT
public:
    ExceptionWizardDialog(ExList& work, bool newException, std::int32_t curException,
                          const Clock& clock, const WindowMessages& messagesFor, QWidget* owner);

    // Appends weekday `daynum` to entry `exnum` of the working list.
    void AddWeekday(std::int32_t daynum, std::int32_t exnum);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage1();
    void buildPage2();
    void buildPage3();
    QWidget* buildDailyPage();
    QWidget* buildSelectDatesPage();
    QWidget* buildWeeklyPage();

    void showNextPage();
    void showPreviousPage();
    void addDate();
    void removeDate();
    void calendarDayPicked(const QDate& date);

    // The controls' values into the model, and the model back onto the controls.
    void readControls();
    void showModel();
    void showDates();
    void showKindPage();
    void showTimeFrame();

    ExList& work_;
    const Clock& clock_;
    std::unique_ptr<Messages> messages_;
    ExceptionWizardModel model_;

    QStackedWidget* pgEWiz = nullptr;
    QStackedWidget* Notebook12 = nullptr;
    QRadioButton* rbSelectedDates = nullptr;
    QRadioButton* rbDaily = nullptr;
    QRadioButton* rbWeekly = nullptr;
    TimeField* dtStart = nullptr;
    TimeField* dtEnd = nullptr;
    QCalendarWidget* PlannerCalendar2 = nullptr;
    QListWidget* rzListBox1 = nullptr;
    QRadioButton* rbAll = nullptr;
    QRadioButton* rbBetween = nullptr;
    TimeField* dtsStart = nullptr;
    TimeField* dtsEnd = nullptr;
    QCheckBox* weekdayBoxes[7] = {};
    QLineEdit* teExceptionName = nullptr;
    QPushButton* btnPrevious = nullptr;
    QPushButton* btnNext = nullptr;
};

} // namespace tintora
