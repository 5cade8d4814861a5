/*
 * Works out where an exception dialog opens over its owner, as a point on screen. Each axis is
 * tested on its own against the screen's far edge and against the dialog being narrower than the
 * owner.
 */
#include "exception_placement.h"

namespace tintora {

QPoint ExceptionDialogPosition(const QRect& owner, const QSize& dialog, const QRect& screen) {
    // The width test gates both axes, so a dialog at least as wide as its owner always opens at
    // the owner's corner + 10.
    const bool narrower = dialog.width() < owner.width();
    const int centredLeft = owner.left() + owner.width() / 2 - dialog.width() / 2;
    const int centredTop = owner.top() + owner.height() / 2 - dialog.height() / 2;
    const int screenRight = screen.left() + screen.width();
    const int screenBottom = screen.top() + screen.height();

    // Example: owner left 100, width 600, dialog 445, screen from 0 to 1920 gives centredLeft =
    // 100 + 300 - 222 = 178. Since 178 + 445 < 1920, left = 188.
    const int left = narrower && centredLeft + dialog.width() < screenRight ? centredLeft + 10
                                                                            : owner.left() + 10;
    // Unlike left, the centred top gets no 10-pixel shift; the owner's top + 10 is used only when
    // the test fails.
    const int top =
        narrower && centredTop + dialog.height() < screenBottom ? centredTop : owner.top() + 10;
    return {left, top};
}

} // namespace tintora
