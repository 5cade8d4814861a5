// SPDX-License-Identifier: GPL-3.0-or-later
// Where each kind of dialog opens over its owner, at and around the screen's edges.
#include "ui/dialog_placement.h"

#include <gtest/gtest.h>

namespace tintora {
namespace {

// One check: a label for failure traces, the owner as left, top, width and height, the dialog's
// size, and the top-left corner the rule must give.
struct Case {
    const char* what;
    QRect owner;
    QSize dialog;
    QPoint expected;
};

// Runs each case against one rule on one screen, so one table covers a rule's fitting and fallback
// branches.
void expectPositions(const PlacementRule& rule, const QRect& screen,
                     std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        // Names the case in any failure, since every case shares the one assertion below.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dialogPosition(c.owner, c.dialog, screen, rule), c.expected);
    }
}

// In "fits" the owner's centre is 320,300; less the dialog's halves 150,100 that gives 170,200,
// and the rule adds 10 across, so 180,200.
TEST(DialogPosition, OverTheMainWindowCentresWhenItFitsElseTheLeftPlus10AndTheTop) {
    expectPositions(
        overMainWindow, {0, 0, 1280, 1024},
        {
            {"fits", {100, 100, 440, 400}, {300, 200}, {180, 200}},
            {"near the right and bottom", {1100, 900, 440, 400}, {300, 200}, {1110, 900}},
            {"odd sizes truncate halves", {0, 0, 441, 401}, {301, 201}, {80, 100}},
            // no width comparison for these dialogs
            {"wider than the owner", {100, 50, 200, 200}, {400, 100}, {10, 100}},
        });
    // In "centred" the owner's centre 250,150 less the halves 75,50 gives 175,100, and 10 across
    // makes 185.
    expectPositions(
        overMainWindow, {0, 0, 1024, 768},
        {
            {"centred", {100, 50, 301, 201}, {151, 101}, {185, 100}},
            {"corner", {900, 700, 300, 200}, {100, 200}, {910, 700}},
            {"exactly the edge does not fit", {624, 568, 600, 200}, {200, 400}, {634, 568}},
        });
}

// Each axis falls back on its own: "too far right" keeps the centred y of 175 while x becomes
// 1010, and "too low" keeps the centred x of 260 while y becomes 810.
TEST(DialogPosition, BellWizardAlsoAsksForAWiderMainWindowAndFallsBackToTheTopPlus10) {
    expectPositions(
        bellWizardOverMainWindow, {0, 0, 1280, 1024},
        {
            {"fits", {100, 50, 601, 501}, {300, 250}, {100 + 300 - 150 + 10, 50 + 250 - 125}},
            {"too far right", {1000, 50, 600, 500}, {300, 250}, {1010, 50 + 250 - 125}},
            {"too low", {100, 800, 600, 500}, {300, 250}, {100 + 300 - 150 + 10, 810}},
            {"main window no wider", {100, 50, 300, 900}, {300, 250}, {110, 60}},
            {"edge", {680, 0, 603, 400}, {601, 400}, {690, 0}},
        });
}

// In "past the right edge" the centred dialog spans 1598 to 2002, beyond 1920, so x falls back to
// 1510 while y stays the centred 136.
TEST(DialogPosition, ExceptionDialogsFitByTheCentredDialogsOwnEdge) {
    expectPositions(exceptionDialogOverOwner, {0, 0, 1920, 1080},
                    {
                        {"centred, 10 to the right", {100, 100, 600, 400}, {404, 329}, {208, 136}},
                        {"odd sizes truncate halves", {100, 100, 601, 401}, {405, 331}, {208, 135}},
                        {"wider than the owner", {100, 100, 404, 329}, {445, 321}, {110, 110}},
                        {"as wide as the owner", {100, 100, 445, 400}, {445, 321}, {110, 110}},
                        {"past the right edge", {1500, 100, 600, 400}, {404, 329}, {1510, 136}},
                        {"past the bottom edge", {100, 900, 600, 400}, {404, 329}, {208, 910}},
                    });
    // An odd width: the centred dialog ends at 1280 (does not fit) while centre + half is 1279.
    expectPositions(exceptionDialogOverOwner, {0, 0, 1280, 1024},
                    {{"centred edge decides", {729, 0, 800, 400}, {301, 100}, {739, 150}}});
    // Under the main-window rule, 1129 plus 150 is 1279, inside 1280, so the centred 979 plus 10
    // is kept.
    expectPositions(overMainWindow, {0, 0, 1280, 1024},
                    {{"centre plus half decides", {729, 0, 800, 400}, {301, 100}, {989, 150}}});
}

} // namespace
} // namespace tintora
