// SPDX-License-Identifier: GPL-3.0-or-later
// The window that shows what importing a calendar will change, before anything changes.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

namespace tintora {

// Shows the lines of an import's summary (added, replaced, removed exceptions and the bells
// that stop ringing); OK means "import", Cancel "leave everything as it is".
class ImportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    struct Contents {
        std::vector<std::string> summary;
        bool changesAnything = true;    // otherwise there is nothing to accept
        bool takesUnsavedEdits = false; // the list's unsaved edits are saved with the import
    };
    ImportPreviewDialog(const Contents& contents, QWidget* owner);
};

} // namespace tintora
