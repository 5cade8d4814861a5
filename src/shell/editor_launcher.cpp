#include "shell/editor_launcher.h"

namespace tintora {
namespace {

// The editor dialogs are plugged in here as they are built: make the matching *Available()
// return true and open the dialog in the matching open*() (linking its library to tintora_shell).
class ProgramEditors final : public EditorLauncher {
public:
    bool bellWizardAvailable() const override { return false; }
    bool holidaysAvailable() const override { return false; }
    void openBellWizard(EditorHost&) override {}
    void openHolidays(EditorHost&) override {}
};

} // namespace

std::unique_ptr<EditorLauncher> createProgramEditors() {
    return std::make_unique<ProgramEditors>();
}

} // namespace tintora
