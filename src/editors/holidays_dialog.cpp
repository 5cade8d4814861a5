#include "holidays_dialog.h"

#include "exception_placement.h"
#include "exception_wizard_dialog.h"
#include "ui/named_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <utility>

namespace tintora {

namespace {

constexpr int ClientWidth = 404;
constexpr int ClientHeight = 329;

} // namespace

Tfrmgexcept::Tfrmgexcept(BellBook& bells, const WindowMessages& messagesFor, QWidget* mainWindow)
    : QDialog(mainWindow)
    , bells_(bells)
    , messagesFor_(messagesFor)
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

    clExcepts = named(new QListWidget, "clExcepts", QStringLiteral("Holidays and exceptions"));
    clExcepts->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* add = named(new QPushButton(QStringLiteral("Add Exception")), "btnxadd2",
                      QStringLiteral("Add Exception"));
    btnExcept2 = named(new QPushButton(QStringLiteral("Edit Exception")), "btnExcept2",
                       QStringLiteral("Edit Exception"));
    btndexcept2 = named(new QPushButton(QStringLiteral("Delete Exception")), "btndexcept2",
                        QStringLiteral("Delete Exception"));
    auto* ok = named(new QPushButton(QStringLiteral("OK")), "BitBtn1", QStringLiteral("OK"));
    auto* cancel =
        named(new QPushButton(QStringLiteral("Cancel")), "BitBtn2", QStringLiteral("Cancel"));
    ok->setDefault(true);

    connect(clExcepts, &QListWidget::currentRowChanged, this, [this](int row) {
        model_.selectRow(row);
        showButtons();
    });
    connect(clExcepts, &QListWidget::itemDoubleClicked, this, &Tfrmgexcept::btnExcept2Click);
    connect(add, &QPushButton::clicked, this, &Tfrmgexcept::btnxadd2Click);
    connect(btnExcept2, &QPushButton::clicked, this, &Tfrmgexcept::btnExcept2Click);
    connect(btndexcept2, &QPushButton::clicked, this, &Tfrmgexcept::btndexcept2Click);
    connect(ok, &QPushButton::clicked, this, &Tfrmgexcept::BitBtn1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* commands = new QVBoxLayout;
    commands->addWidget(add);
    commands->addWidget(btnExcept2);
    commands->addWidget(btndexcept2);
    commands->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(clExcepts, 1);
    middle->addLayout(commands);
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(ok);
    closing->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addLayout(middle, 1);
    layout->addLayout(closing);

    showList();

    if (mainWindow) {
        const QScreen* screen = mainWindow->screen();
        move(ExceptionDialogPosition(mainWindow->frameGeometry(), frameGeometry().size(),
                                     screen ? screen->geometry() : QRect()));
    }
}

void Tfrmgexcept::btnxadd2Click() {
    model_.beginAdd();
    openWizard();
}

void Tfrmgexcept::btnExcept2Click() {
    if (model_.beginEdit()) {
        openWizard();
    }
}

void Tfrmgexcept::btndexcept2Click() {
    model_.deleteSelected();
    showList();
}

void Tfrmgexcept::BitBtn1Click() {
    model_.commit(bells_, *messagesFor_(this));
    accept();
}

void Tfrmgexcept::openWizard() {
    TfrmExceptions wizard(model_.work(), model_.NewException, model_.CurException, bells_.clock(),
                          messagesFor_, this);
    if (wizard.exec() == QDialog::Accepted) {
        model_.wizardFinished();
        showList();
    }
}

void Tfrmgexcept::showList() {
    {
        // The model already knows which line is selected; the refill must not move it.
        const QSignalBlocker quiet(clExcepts);
        clExcepts->clear();
        for (const std::string& line : model_.lines()) {
            clExcepts->addItem(QString::fromStdString(line));
        }
        clExcepts->setCurrentRow(model_.selectedRow());
    }
    showButtons();
}

void Tfrmgexcept::showButtons() {
    btnExcept2->setEnabled(model_.editEnabled());
    btndexcept2->setEnabled(model_.deleteEnabled());
}

void ShowHolidaysDialog(BellBook& bells, const WindowMessages& messagesFor, QWidget* mainWindow) {
    Tfrmgexcept dialog(bells, messagesFor, mainWindow);
    dialog.exec();
}

} // namespace tintora
