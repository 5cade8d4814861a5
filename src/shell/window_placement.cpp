// SPDX-License-Identifier: GPL-3.0-or-later
// Where the main window goes at creation, and recording its state and bounds on close
#include "shell/window_placement.h"

#include <algorithm>

namespace tintora {

WindowPlacement PlaceWindow(const Settings& s, int screenWidth, int screenHeight) {
    WindowPlacement placement;
    if (s.Status != 0) {
        placement.maximised = true;
        return placement;
    }
    WindowBounds& b = placement.bounds;
    // Integer division truncates like the stored rule's halving; a quarter of the window must
    // stay on the screen.
    if (s.Left + s.Width / 4 < screenWidth - 10 && s.Top + s.Height / 4 < screenHeight - 10) {
        b.left = std::max(s.Left, 0);
        b.top = std::max(s.Top, 0);
    }
    b.width = s.Width <= screenWidth - 25 ? s.Width : (screenWidth >= 800 ? 725 : 600);
    b.height = s.Height <= screenHeight - 25 ? s.Height : (screenHeight >= 600 ? 516 : 450);
    return placement;
}

bool RecordWindowClose(Settings& s, WindowState state, const WindowBounds& current) {
    switch (state) {
    case WindowState::Normal:
        s.Height = current.height;
        s.Width = current.width;
        s.Left = current.left;
        s.Top = current.top;
        s.Status = 0;
        return true;
    case WindowState::Maximised:
        s.Status = 1;
        return true;
    case WindowState::Minimised:
        return false;
    }
    return false;
}

void RecordWindowExit(Settings& s, const WindowBounds& current) {
    s.Left = current.left;
    s.Top = current.top;
    s.Width = current.width;
    s.Height = current.height;
}

} // namespace tintora
