// SPDX-License-Identifier: GPL-3.0-or-later
// The program's editors: opens the bell wizard and the Holidays/Exceptions dialog
#include "shell/editor_launcher.h"

#include "editors/bell_wizard_dialog.h"
#include "editors/holidays_dialog.h"
#include "shell/app_paths.h"
#include "shell/message_boxes.h"
#include "shell/wizard_zones.h"

namespace tintora {
namespace {

class ProgramEditors final : public EditorLauncher {
public:
    void openBellWizard(EditorHost& host, const BellEdit& edit) override {
        // The wizard's refusals appear at the wizard's own top-left corner.
        auto wizardBoxes = [](QWidget* wizard) -> std::unique_ptr<Messages> {
            return std::make_unique<MessageBoxes>(wizard);
        };
        BellWizardContext context{.bells = host.bells,
                                  .edit = edit,
                                  .messages = host.messages,
                                  .wizardMessages = wizardBoxes,
                                  .appDir = AppDir()};
        offerBellZones(context, host.messages);
        runBellWizard(context, host.mainWindow);
    }
    void openHolidays(EditorHost& host) override {
        // Each window's messages appear at that window's top-left corner.
        auto windowBoxes = [](QWidget* window) -> std::unique_ptr<Messages> {
            return std::make_unique<MessageBoxes>(window);
        };
        ShowHolidaysDialog(host.bells, windowBoxes, host.mainWindow);
    }
};

} // namespace

std::unique_ptr<EditorLauncher> createProgramEditors() {
    return std::make_unique<ProgramEditors>();
}

} // namespace tintora
