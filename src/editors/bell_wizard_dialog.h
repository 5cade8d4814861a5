// SPDX-License-Identifier: GPL-3.0-or-later
// The bell wizard dialog, what it needs from the program, and the sound file filter
#pragma once

#include "bell_date_list.h"
#include "bell_edit.h"
#include "bell_wizard_flow.h"
#include "bell_wizard_pages.h"
#include "bell_wizard_ui.h"
#include "core/bell_store.h"
#include "core/messages.h"
#include "core/records.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QDate;

namespace tintora {

// The sound files the Browse button offers, in the program's filter notation.
inline const QString SoundFileFilter = QStringLiteral("MP3 and WAV Audio|*.mp3;*.wav");
// "Description|pattern;pattern" as a file dialog filter: "Description (pattern pattern)".
QString fileDialogFilter(const QString& filter);

// What the bell wizard needs from the program around it.
struct BellWizardContext {
    BellStore& bells;   // the wizard stores its bell here; the store's clock is the wizard's
    BellEdit edit;      // what to do
    Messages& messages; // refusals and write failures, unless wizardMessages is set
    // Makes message boxes placed at the wizard itself, for its refusals and write failures.
    std::function<std::unique_ptr<Messages>(QWidget* wizard)> wizardMessages{};
    std::string appDir{}; // with its trailing "/"; Browse starts in its "sounds" folder
    // Asks for a sound file; an empty result is a cancelled dialog. Unset: a file-open dialog.
    std::function<QString(QWidget* parent, const QString& folder, const QString& filter)>
        pickFile{};
    // "Ring in": the zones of network speakers a bell may ring in besides this computer, and the
    // ones the edited bell rings in now. No zones: the choice is not shown.
    std::vector<std::string> zones{};
    std::vector<std::string> bellZones{};
    // Keeps the bell's zones after Finish stored it (its name before, empty for a new bell).
    std::function<void(const std::string& before, const std::string& after,
                       const std::vector<std::string>& zones)>
        storeZones{};
};

// The bell wizard: adds, edits or duplicates one bell. Nothing is stored unless Finish passes;
// then the bell goes to the bell store, which writes the file and tells the windows.
class BellWizardDialog final : public QDialog {
    Q_OBJECT
public:
    // Edit and Duplicate need CurAlarm to name an existing bell.
    BellWizardDialog(BellWizardContext context, QWidget* mainWindow);

    const BellWizardFlow& flow() const { return flow_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNextPage();
    void showPreviousPage();
    void browseForSound();
    void addDate();
    void removeDate();
    void calendarDayPicked(const QDate& day);
    void connectEnablingRules();
    void showPages(const BellWizardPages& pages);
    void collectPages();
    void showFlow();
    void showDates();
    void finish();
    void showZoneChoice();
    std::vector<std::string> chosenZones() const;

    BellWizardContext context_;
    std::unique_ptr<Messages> ownMessages_;
    Messages& messages_;
    // The bells as they were when the wizard opened: what it shows, checks and edits.
    const BellTables seen_;
    BellWizardFlow flow_;
    BellDateList dates_;
    BellWizardPages pages_;
    BellWizardUi ui_;
    std::vector<QCheckBox*> zoneBoxes_;
};

// Opens the bell wizard modally over the main window for the Add, Edit and Duplicate commands.
// Edit and Duplicate of a row that holds no bell open nothing.
void runBellWizard(const BellWizardContext& context, QWidget* mainWindow);

} // namespace tintora
