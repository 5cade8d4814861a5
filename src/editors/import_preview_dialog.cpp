// SPDX-License-Identifier: GPL-3.0-or-later
// The window that shows what importing a calendar will change, before anything changes.
#include "import_preview_dialog.h"

#include "ui/named_widget.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tintora {

ImportPreviewDialog::ImportPreviewDialog(const Contents& contents, QWidget* owner)
    : QDialog(owner) {
    setObjectName(QStringLiteral("frmImportPreview"));
    setWindowTitle(QStringLiteral("Import Holidays"));
    setAccessibleName(windowTitle());
    resize(560, 420);

    // The wording depends on changesAnything. When the import would change nothing, the text says
    // the calendar is already held.
    const QString intro =
        contents.changesAnything
            ? QStringLiteral("OK imports the calendar with these changes to the holidays and "
                             "exceptions. Cancel leaves everything as it is.")
            : QStringLiteral("The holidays and exceptions already hold this calendar as it is.");
    auto* info = named(new QLabel(intro), "lblImportInfo", intro);
    info->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* ok = named(buttons->button(QDialogButtonBox::Ok), "btnImportOk", QStringLiteral("OK"));
    named(buttons->button(QDialogButtonBox::Cancel), "btnImportCancel", QStringLiteral("Cancel"));
    // When nothing would change, OK is disabled, so the button box can only reject. The caller
    // never gets Accepted from an import that is a no-op.
    ok->setEnabled(contents.changesAnything);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* changes =
        named(new QListWidget, "lstImportChanges", QStringLiteral("Changes of the import"));
    // Lines cannot be selected or focused, so no line looks chosen in a list that is only read.
    changes->setSelectionMode(QAbstractItemView::NoSelection);
    changes->setFocusPolicy(Qt::NoFocus); // a list to read: no line looks chosen
    for (const std::string& line : contents.summary) {
        changes->addItem(QString::fromStdString(line));
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    // Stretch factor 1 gives the change list all the extra height when the window grows. The
    // labels and buttons keep their size.
    layout->addWidget(changes, 1);
    // The note appears only when both flags are set. Without a change, nothing is saved, so the
    // note would be untrue.
    if (contents.takesUnsavedEdits && contents.changesAnything) {
        const QString unsaved = QStringLiteral(
            "Your unsaved changes in the Holidays/Exceptions list are saved with the import.");
        auto* note = named(new QLabel(unsaved), "lblUnsavedEdits", unsaved);
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("color: navy;"));
        layout->addWidget(note);
    }
    // Added last, the buttons sit below the list and the optional note.
    layout->addWidget(buttons);
}

} // namespace tintora
