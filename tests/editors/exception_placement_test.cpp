/*
 * Checks ExceptionDialogPosition against a 1920x1080 screen. A dialog narrower than its owner is
 * centred on it with x shifted 10 right. An axis that would run off the screen falls back to the
 * owner's corner plus 10. A dialog at least as wide as the owner takes the owner's corner plus 10
 * on both axes.
 */
#include "editors/exception_placement.h"

#include <gtest/gtest.h>

namespace tintora {
namespace {

TEST(ExceptionDialogPosition, CentresWhenNarrowerAndOnScreenElseOffsetsFromTheOwner) {
    const QRect screen(0, 0, 1920, 1080);
    struct Case {
        const char* what;
        QRect owner;
        QSize dialog;
        QPoint expected;
    };
    // First case: x = 100 + 600/2 − 404/2 + 10 = 208, y = 100 + 400/2 − 329/2 = 136, each half
    // truncated.
    const Case cases[] = {
        {"centred, 10 to the right", {100, 100, 600, 400}, {404, 329}, {208, 136}},
        {"odd sizes truncate their halves", {100, 100, 601, 401}, {405, 331}, {208, 135}},
        {"wider than the owner", {100, 100, 404, 329}, {445, 321}, {110, 110}},
        {"as wide as the owner", {100, 100, 445, 400}, {445, 321}, {110, 110}},
        {"past the right edge", {1500, 100, 600, 400}, {404, 329}, {1510, 136}},
        {"past the bottom edge", {100, 900, 600, 400}, {404, 329}, {208, 910}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ExceptionDialogPosition(c.owner, c.dialog, screen), c.expected);
    }
}

} // namespace
} // namespace tintora
