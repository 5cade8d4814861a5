// SPDX-License-Identifier: GPL-3.0-or-later
// Where a dialog opens over the window that owns it.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace tintora {

// Every dialog centres itself on its owner and then moves 10 pixels to the right when it fits on
// the screen; the rules differ in what "fits" means and where the dialog goes when it does not.
// Halves of widths and heights are truncated to whole pixels.
struct PlacementRule {
    // Both directions also ask the dialog to be narrower than its owner.
    bool onlyWhenNarrower = false;
    // Fits when the centred dialog ends before the screen's edge; otherwise when the owner's
    // centre plus half the dialog does (the two differ by a pixel for odd sizes).
    bool centredDialogMustFit = false;
    // Where the top goes when the dialog does not fit vertically: the owner's top + this.
    int topOffsetWhenNotFitting = 0;
};

// About, Welcome and Set Sound Card over the main window.
inline constexpr PlacementRule overMainWindow{};
// The bell wizard over the main window.
inline constexpr PlacementRule bellWizardOverMainWindow{true, false, 10};
// The Holidays/Exceptions dialog over the main window, and the dialogs it opens over it: the
// exception wizard, the calendar file dialog and the import's preview.
inline constexpr PlacementRule exceptionDialogOverOwner{true, true, 10};

QPoint dialogPosition(const QRect& owner, const QSize& dialog, const QRect& screen,
                      const PlacementRule& rule);

// Moves dialog over owner's frame by rule, on owner's screen; nothing happens without an owner.
void placeDialogOver(QWidget* dialog, const QWidget* owner, const PlacementRule& rule);

} // namespace tintora
