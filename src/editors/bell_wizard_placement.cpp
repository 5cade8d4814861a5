/*
 * Works out where the bell wizard's top-left corner goes over the main window. Each axis is tested
 * on its own: the wizard is centred when a centred wizard would end before the screen's edge and
 * the main window is wider than the wizard, and is otherwise offset 10 pixels from the main
 * window's corner.
 */
#include "bell_wizard_placement.h"

namespace tintora {

PlacementPoint bellWizardPosition(const PlacementRect& mainWindow, int wizardWidth,
                                  int wizardHeight, int screenWidth, int screenHeight) {
    // The same width test gates both axes, so a main window narrower than the wizard always gets
    // the corner placement, however tall it is.
    const bool wider = mainWindow.width > wizardWidth;
    PlacementPoint point;
    // Tests where the right edge of a centred wizard would fall, before the 10-pixel shift; halves
    // truncate. Example: left 100, width 800, wizard 400, screen 1920 gives 100 + 400 + 200 = 700
    // < 1920, so left = 100 + 400 - 200 + 10 = 310.
    if (mainWindow.left + mainWindow.width / 2 + wizardWidth / 2 < screenWidth && wider) {
        point.left = mainWindow.left + mainWindow.width / 2 - wizardWidth / 2 + 10;
    } else {
        point.left = mainWindow.left + 10;
    }
    // Vertical centring has no 10-pixel shift. Example: top 50, height 600, wizard 300, screen
    // 1080 gives 50 + 300 + 150 = 500 < 1080, so top = 50 + 300 - 150 = 200.
    if (mainWindow.top + mainWindow.height / 2 + wizardHeight / 2 < screenHeight && wider) {
        point.top = mainWindow.top + mainWindow.height / 2 - wizardHeight / 2;
    } else {
        point.top = mainWindow.top + 10;
    }
    return point;
}

} // namespace tintora
