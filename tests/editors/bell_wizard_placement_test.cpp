#include "editors/bell_wizard_placement.h"

#include <gtest/gtest.h>

namespace tintora {
namespace {

TEST(BellWizardPosition, CentresOverTheMainWindowWhenItFits) {
    struct Case {
        const char* what;
        PlacementRect main;
        int width;
        int height;
        PlacementPoint expected;
    };
    const Case cases[] = {
        // 100 + 300 + 150 < 1280: centred plus 10; 50 + 250 + 125 < 1024: centred.
        {"fits", {100, 50, 601, 501}, 300, 250, {100 + 300 - 150 + 10, 50 + 250 - 125}},
        // Right edge beyond the screen: left + 10; the top is centred.
        {"too far right", {1000, 50, 600, 500}, 300, 250, {1010, 50 + 250 - 125}},
        // Bottom beyond the screen: top + 10.
        {"too low", {100, 800, 600, 500}, 300, 250, {100 + 300 - 150 + 10, 810}},
        // A main window no wider than the wizard: both fall back, even when it would fit.
        {"narrow main window", {100, 50, 300, 900}, 300, 250, {110, 60}},
        // Reaching exactly the screen's width does not fit; halves are truncated.
        {"edge", {680, 0, 603, 400}, 601, 400, {690, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bellWizardPosition(c.main, c.width, c.height, 1280, 1024), c.expected) << c.what;
    }
}

} // namespace
} // namespace tintora
