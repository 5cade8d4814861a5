#pragma once

namespace tintora::sound {

struct WindowBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct DialogPosition {
    int left = 0;
    int top = 0;
};

// Where a dialog opens over the main window: centred on it and 10 pixels to the right when that
// fits on the screen, else at the main window's left + 10; centred vertically when that fits,
// else at the main window's top. Halves are truncated.
inline DialogPosition placeOverMainWindow(const WindowBox& main, int dialogWidth, int dialogHeight,
                                          int screenWidth, int screenHeight) {
    DialogPosition pos;
    pos.left = main.left + main.width / 2 + dialogWidth / 2 < screenWidth
                   ? main.left + main.width / 2 - dialogWidth / 2 + 10
                   : main.left + 10;
    pos.top = main.top + main.height / 2 + dialogHeight / 2 < screenHeight
                  ? main.top + main.height / 2 - dialogHeight / 2
                  : main.top;
    return pos;
}

} // namespace tintora::sound
