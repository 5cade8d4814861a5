// SPDX-License-Identifier: GPL-3.0-or-later
// Where a dialog opens over the window that owns it.
#include "ui/dialog_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tintora {

QPoint dialogPosition(const QRect& owner, const QSize& dialog, const QRect& screen,
                      const PlacementRule& rule) {
    const bool narrowEnough = !rule.onlyWhenNarrower || dialog.width() < owner.width();
    // For example an owner at left 100 and 801 wide with a dialog 301 wide: 100 + 400 - 150 = 350.
    const int centredLeft = owner.left() + owner.width() / 2 - dialog.width() / 2;
    const int centredTop = owner.top() + owner.height() / 2 - dialog.height() / 2;
    // With the same numbers the centred dialog ends at 351 + 300 = 651, the owner's centre plus
    // half the dialog at 650.
    const int rightEnd = rule.centredDialogMustFit
                             ? centredLeft + dialog.width()
                             : owner.left() + owner.width() / 2 + dialog.width() / 2;
    const int bottomEnd = rule.centredDialogMustFit
                              ? centredTop + dialog.height()
                              : owner.top() + owner.height() / 2 + dialog.height() / 2;
    const bool fitsAcross = narrowEnough && rightEnd < screen.left() + screen.width();
    const bool fitsDown = narrowEnough && bottomEnd < screen.top() + screen.height();
    // When both fit, the dialog goes to x 360 in the example; when it does not fit across it goes
    // to the owner's left + 10.
    return {fitsAcross ? centredLeft + 10 : owner.left() + 10,
            fitsDown ? centredTop : owner.top() + rule.topOffsetWhenNotFitting};
}

void placeDialogOver(QWidget* dialog, const QWidget* owner, const PlacementRule& rule) {
    if (owner == nullptr) {
        return;
    }
    // Falls back to the primary screen; with no screen at all the empty rectangle fails both fit
    // tests for an owner at positive coordinates, so the dialog goes by the owner's top-left
    // corner.
    const QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    dialog->move(dialogPosition(owner->frameGeometry(), dialog->size(),
                                screen ? screen->geometry() : QRect(), rule));
}

} // namespace tintora
