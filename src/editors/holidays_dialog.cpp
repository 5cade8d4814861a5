// SPDX-License-Identifier: GPL-3.0-or-later
// The Holidays/Exceptions dialog: the list, Add, Edit, Delete and OK over its model
#include "holidays_dialog.h"

#include "calendar/import_plan.h"
#include "core/bell_file_lock.h"
#include "exception_wizard_dialog.h"
#include "import_preview_dialog.h"
#include "ui/dialog_placement.h"
#include "ui/named_widget.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <utility>

namespace tintora {

namespace {

// Client size in pixels for setFixedSize, so the dialog cannot be resized.
constexpr int ClientWidth = 404;
constexpr int ClientHeight = 329;
// Events of the coming two years are imported, as by tintora-cli import-holidays.
constexpr int ImportYears = 2;

// The folder the last calendar of this run came from; empty before the first.
QString& lastCalendarFolder() {
    // A function-local static: created on first call, then shared by every dialog for the rest of
    // the run.
    static QString folder;
    return folder;
}

// Starts where the last calendar came from, else in the user's documents: never in the folder
// another dialog (the bell wizard's sounds) left behind.
QString openCalendarFile(QWidget* parent, const QString& filter) {
    QString& last = lastCalendarFolder();
    const QString start =
        last.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : last;
    QFileDialog dialog(parent, QStringLiteral("Import Holidays"), start, filter);
    dialog.setObjectName(QStringLiteral("dlgImportFile"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.adjustSize();
    placeDialogOver(&dialog, parent, exceptionDialogOverOwner);
    // A rejected dialog or no selected file returns an empty string, which importCalendar treats
    // as doing nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    const QString chosen = dialog.selectedFiles().front();
    // Only an accepted choice moves the remembered folder.
    last = QFileInfo(chosen).absolutePath();
    return chosen;
}

} // namespace

// An empty chooseCalendar falls back to openCalendarFile.
HolidaysDialog::HolidaysDialog(BellStore& bells, const WindowMessages& messagesFor,
                               QWidget* mainWindow, CalendarFileChooser chooseCalendar)
    : QDialog(mainWindow)
    , bells_(bells)
    , messagesFor_(messagesFor)
    , chooseCalendar_(chooseCalendar ? std::move(chooseCalendar) : openCalendarFile)
    , model_(bells.tables().gExList) {
    setObjectName(QStringLiteral("frmgexcept"));
    setWindowTitle(QStringLiteral("Holidays/Exceptions"));
    setAccessibleName(windowTitle());
    setFixedSize(ClientWidth, ClientHeight);

    const QString intro = QStringLiteral(
        "Add exceptions below to exclude bells from occuring on specified dates or at specified "
        "times.  This function is useful for holidays or times when no alarms should activate.");
    auto* info = named(new QLabel(intro), "lblInfo", intro);
    info->setWordWrap(true);
    info->setFrameShape(QFrame::Box);
    info->setMargin(6);
    info->setStyleSheet(QStringLiteral("color: navy;"));

    exceptionList_ = named(new QListWidget, "clExcepts", QStringLiteral("Holidays and exceptions"));
    exceptionList_->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* add = named(new QPushButton(QStringLiteral("Add Exception")), "btnxadd2",
                      QStringLiteral("Add Exception"));
    editButton_ = named(new QPushButton(QStringLiteral("Edit Exception")), "btnExcept2",
                        QStringLiteral("Edit Exception"));
    deleteButton_ = named(new QPushButton(QStringLiteral("Delete Exception")), "btndexcept2",
                          QStringLiteral("Delete Exception"));
    auto* import = named(new QPushButton(QStringLiteral("Import...")), "btnImport",
                         QStringLiteral("Import..."));
    auto* ok = named(new QPushButton(QStringLiteral("OK")), "BitBtn1", QStringLiteral("OK"));
    auto* cancel =
        named(new QPushButton(QStringLiteral("Cancel")), "BitBtn2", QStringLiteral("Cancel"));
    ok->setDefault(true);

    // The model learns the user's row first, then the Edit and Delete buttons follow its state.
    connect(exceptionList_, &QListWidget::currentRowChanged, this, [this](int row) {
        model_.selectRow(row);
        showButtons();
    });
    // A double click on a line runs the same path as the Edit button.
    connect(exceptionList_, &QListWidget::itemDoubleClicked, this, &HolidaysDialog::editException);
    connect(add, &QPushButton::clicked, this, &HolidaysDialog::addException);
    connect(editButton_, &QPushButton::clicked, this, &HolidaysDialog::editException);
    connect(deleteButton_, &QPushButton::clicked, this, &HolidaysDialog::deleteException);
    connect(import, &QPushButton::clicked, this, &HolidaysDialog::importCalendar);
    connect(ok, &QPushButton::clicked, this, &HolidaysDialog::putListIntoForce);
    // Cancel only rejects; the working list is never committed on this path.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* commands = new QVBoxLayout;
    commands->addWidget(add);
    commands->addWidget(editButton_);
    commands->addWidget(deleteButton_);
    commands->addWidget(import);
    commands->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(exceptionList_, 1);
    middle->addLayout(commands);
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(ok);
    closing->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addLayout(middle, 1);
    layout->addLayout(closing);

    // The list and button states come from the model before the dialog is placed.
    showList();

    placeDialogOver(this, mainWindow, exceptionDialogOverOwner);
}

void HolidaysDialog::addException() {
    model_.beginAdd();
    openWizard();
}

void HolidaysDialog::editException() {
    // When beginEdit returns false, no wizard opens.
    if (model_.beginEdit()) {
        openWizard();
    }
}

void HolidaysDialog::deleteException() {
    model_.deleteSelected();
    showList();
}

void HolidaysDialog::putListIntoForce() {
    // The Messages made for this dialog lives until the end of the statement, long enough for
    // commit's warnings; accept then closes the dialog whatever commit reported.
    model_.commit(bells_, *messagesFor_(this));
    accept();
}

void HolidaysDialog::importCalendar() {
    const QString path = chooseCalendar_(this, QStringLiteral("Calendar files (*.ics)"));
    if (path.isEmpty()) {
        return;
    }
    // The preview shows the import into the list as the user sees it, unsaved edits included.
    BellTables tables = bells_.tables();
    tables.gExList = model_.work();
    // The file path goes to PrepareImport as an encoded local file name; a non-empty problem means
    // the plan must not be used.
    const ImportPreparation preparation = PrepareImport(
        QFile::encodeName(path).toStdString(), bells_.path(), tables, bells_.clock(), ImportYears);
    // One Messages object serves every warning of this import.
    const auto messages = messagesFor_(this);
    if (!preparation.problem.empty()) {
        messages->warning(preparation.problem + "\nNothing was changed.");
        return;
    }
    const ImportPlan& plan = preparation.plan;
    ImportPreviewDialog preview({.summary = PlanSummary(plan),
                                 .changesAnything = plan.changesAnything(),
                                 .takesUnsavedEdits = model_.hasUnsavedEdits()},
                                this);
    placeDialogOver(&preview, this, exceptionDialogOverOwner);
    // Cancelling the preview, or a plan that changes nothing, returns before the lock is taken or
    // any file is written.
    if (preview.exec() != QDialog::Accepted || !plan.changesAnything()) {
        return;
    }
    // The record beside the bell file and the file itself change together, as one writer.
    const BellFileLock writing(bells_.path());
    // When busy() reports another writer, the import stops before anything is written.
    if (writing.busy()) {
        messages->warning("The bell file is being changed by another program, so nothing was "
                          "imported. Please try again.");
        return;
    }
    bool bookAsked = false;
    // bookAsked records whether ApplyImport reached the bell store, which decides who reports a
    // failure; replaceExceptions gets the model's base list alongside the new exceptions.
    const std::string problem =
        ApplyImport(plan, preparation.recordPath, [&](const ExList& exceptions) {
            bookAsked = true;
            return bells_.replaceExceptions(model_.base(), exceptions, *messages);
        });
    if (!problem.empty()) {
        // When the bell store was asked, it has said itself why the bell file was not written.
        if (!bookAsked) {
            messages->warning(problem + "\nNothing was changed.");
        }
        return;
    }
    // After a successful import the model is rebuilt from the list now held by the bell store,
    // replacing the old working list and its selection.
    model_ = HolidaysListModel(bells_.tables().gExList);
    showList();
}

void HolidaysDialog::openWizard() {
    // The wizard edits the model's working list in place; NewException and CurException choose
    // between appending and changing an existing entry.
    ExceptionWizardDialog wizard(model_.work(), model_.NewException, model_.CurException,
                                 bells_.clock(), messagesFor_, this);
    if (wizard.exec() == QDialog::Accepted) {
        // Only an accepted wizard tells the model; a cancelled one has not touched the working
        // list, since its model writes only on Finish.
        model_.wizardFinished();
        showList();
    }
}

void HolidaysDialog::showList() {
    {
        // The model already knows which line is selected; the refill must not move it.
        const QSignalBlocker quiet(exceptionList_);
        exceptionList_->clear();
        for (const std::string& line : model_.lines()) {
            exceptionList_->addItem(QString::fromStdString(line));
        }
        // Under the blocker this sends no currentRowChanged, so model_.selectRow is not called
        // back with the row it supplied.
        exceptionList_->setCurrentRow(model_.selectedRow());
    }
    // Called directly because the blocked signal would otherwise have updated the buttons.
    showButtons();
}

void HolidaysDialog::showButtons() {
    editButton_->setEnabled(model_.editEnabled());
    deleteButton_->setEnabled(model_.deleteEnabled());
}

void ShowHolidaysDialog(BellStore& bells, const WindowMessages& messagesFor, QWidget* mainWindow,
                        CalendarFileChooser chooseCalendar) {
    // Runs modally; the dialog is destroyed when this function returns.
    HolidaysDialog dialog(bells, messagesFor, mainWindow, std::move(chooseCalendar));
    dialog.exec();
}

} // namespace tintora
