#include "shell/editor_launcher.h"

#include "editors/bell_wizard_dialog.h"
#include "editors/holidays_dialog.h"
#include "shell/app_paths.h"
#include "shell/message_boxes.h"

namespace tintora {
namespace {

// The editor dialogs are plugged in here as they are built: make the matching *Available()
// return true and open the dialog in the matching open*() (linking its library to tintora_shell).
class ProgramEditors final : public EditorLauncher {
public:
    bool bellWizardAvailable() const override { return true; }
    bool holidaysAvailable() const override { return true; }
    void openBellWizard(EditorHost& host) override {
        // The wizard's refusals appear at the wizard's own top-left corner.
        auto wizardBoxes = [](QWidget* wizard) -> std::unique_ptr<Messages> {
            return std::make_unique<MessageBoxes>(wizard);
        };
        runBellWizard(BellWizardContext{.tables = host.tables,
                                        .clock = host.scheduleClock,
                                        .messages = host.messages,
                                        .wizardMessages = wizardBoxes,
                                        .appDir = AppDir(),
                                        .loadEvents = host.LoadEvents,
                                        .loadList = host.LoadList},
                      host.mainWindow);
    }
    void openHolidays(EditorHost& host) override {
        // Each window's messages appear at that window's top-left corner.
        auto windowBoxes = [](QWidget* window) -> std::unique_ptr<Messages> {
            return std::make_unique<MessageBoxes>(window);
        };
        ShowHolidaysDialog(host.tables, host.scheduleClock, windowBoxes,
                           {host.LoadEvents, host.LoadList}, host.mainWindow);
    }
};

} // namespace

std::unique_ptr<EditorLauncher> createProgramEditors() {
    return std::make_unique<ProgramEditors>();
}

} // namespace tintora
