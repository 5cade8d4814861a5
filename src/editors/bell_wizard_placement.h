#pragma once

namespace tintora {

struct PlacementRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct PlacementPoint {
    int left = 0;
    int top = 0;
    friend bool operator==(const PlacementPoint&, const PlacementPoint&) = default;
};

// Where the bell wizard goes over the main window: centred and 10 pixels to the right when it
// fits on the screen, else at the main window's left + 10; vertically centred when it fits, else
// at its top + 10. Both tests also ask the main window to be wider than the wizard.
PlacementPoint bellWizardPosition(const PlacementRect& mainWindow, int wizardWidth,
                                  int wizardHeight, int screenWidth, int screenHeight);

} // namespace tintora
