#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tintora {

// Where the exception wizard opens over the Holidays/Exceptions dialog, and that dialog over the
// main window: centred and 10 pixels to the right when it ends left of the screen's right edge
// and is narrower than its owner, else at the owner's left + 10; centred vertically when it ends
// above the screen's bottom edge and is narrower than its owner, else at the owner's top + 10.
// Halves are truncated to whole pixels.
QPoint ExceptionDialogPosition(const QRect& owner, const QSize& dialog, const QRect& screen);

} // namespace tintora
