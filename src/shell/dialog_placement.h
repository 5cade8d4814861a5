#pragma once

namespace tintora {

struct PlacedPoint {
    int left = 0;
    int top = 0;
    friend bool operator==(const PlacedPoint&, const PlacedPoint&) = default;
};

// Where a dialog of dialogWidth x dialogHeight goes over the main window: centred and 10 pixels
// to the right when that fits on the screen, else at the main window's left + 10; vertically
// centred when it fits, else at the main window's top. Halves are truncated.
PlacedPoint placeOverMainWindow(int mainLeft, int mainTop, int mainWidth, int mainHeight,
                                int dialogWidth, int dialogHeight, int screenWidth,
                                int screenHeight);

} // namespace tintora
