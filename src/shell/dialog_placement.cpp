/*
 * Computes a dialog's top-left point over the main window from plain integers; each axis is
 * decided on its own.
 */
#include "shell/dialog_placement.h"

namespace tintora {

PlacedPoint placeOverMainWindow(int mainLeft, int mainTop, int mainWidth, int mainHeight,
                                int dialogWidth, int dialogHeight, int screenWidth,
                                int screenHeight) {
    PlacedPoint point;
    // E.g. left 100, width 800, dialog 400, screen 1024: 700 < 1024, so left = 310.
    if (mainLeft + mainWidth / 2 + dialogWidth / 2 < screenWidth) {
        point.left = mainLeft + mainWidth / 2 - dialogWidth / 2 + 10;
    } else {
        point.left = mainLeft + 10;
    }
    if (mainTop + mainHeight / 2 + dialogHeight / 2 < screenHeight) {
        point.top = mainTop + mainHeight / 2 - dialogHeight / 2;
    } else {
        point.top = mainTop;
    }
    return point;
}

} // namespace tintora
