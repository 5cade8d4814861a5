// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's placement at creation and the state and bounds stored on close and exit
#pragma once

#include "shell/settings.h"

namespace tintora {

// Outer bounds of the main window in screen pixels.
struct WindowBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowBounds&, const WindowBounds&) = default;
};

// Where the main window goes at creation. When `maximised` is set, maximise it and apply
// nothing else (bounds is then not meaningful).
struct WindowPlacement {
    bool maximised = false;
    WindowBounds bounds;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

WindowPlacement PlaceWindow(const Settings& settings, int screenWidth, int screenHeight);

enum class WindowState { Normal, Maximised, Minimised };

// Closing (hiding) the main window: records the state and, when normal, its bounds. Returns
// true when something was recorded; the caller then calls SaveSettings.
bool RecordWindowClose(Settings& settings, WindowState state, const WindowBounds& current);

// The Exit command: records the bounds whatever the state; the caller then calls SaveSettings.
void RecordWindowExit(Settings& settings, const WindowBounds& current);

} // namespace tintora
