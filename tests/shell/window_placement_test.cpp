// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the main window's placement from stored values and its recording on close and exit
#include "shell/settings.h"
#include "shell/window_placement.h"
#include "shell_fixture.h"

#include <gtest/gtest.h>

namespace tintora {
namespace {

// Fills only the five placement fields and leaves the rest at their Settings defaults; status
// defaults to 0, the normal state, so only the maximised cases need to pass it.
Settings stored(int left, int top, int width, int height, int status = 0) {
    Settings s;
    s.Left = left;
    s.Top = top;
    s.Width = width;
    s.Height = height;
    s.Status = status;
    return s;
}

// The expected values give PlaceWindow's rules: any non-zero Status means maximised with empty
// bounds, a negative left or top becomes 0, and a window too far right or down goes to 0,0. An
// oversize window is shrunk. On 1024x768, 999x743 (screen minus 25) stays, but 1000x744 becomes
// 725x516. On 640x480 it becomes 600x450. On 799x599 only the width is cut, to 600, because a
// height of 400 already fits.
TEST(WindowPlacement, FromStoredValuesAndScreenSize) {
    const struct {
        const char* what;
        Settings settings;
        int screenWidth, screenHeight;
        WindowPlacement expected;
    } cases[] = {
        {"defaults", Settings{}, 1920, 1080, {false, {50, 50, 440, 400}}},
        {"maximised applies nothing else",
         stored(-500, -500, 5000, 5000, 1),
         1024,
         768,
         {true, {}}},
        {"any non-zero status maximises", stored(50, 50, 440, 400, 7), 1024, 768, {true, {}}},
        {"negative left becomes 0",
         stored(-30, 50, 440, 400),
         1920,
         1080,
         {false, {0, 50, 440, 400}}},
        {"negative top becomes 0",
         stored(50, -1, 440, 400),
         1920,
         1080,
         {false, {50, 0, 440, 400}}},
        {"too far right goes to the corner",
         stored(1900, 50, 440, 400),
         1920,
         1080,
         {false, {0, 0, 440, 400}}},
        {"too far down goes to the corner",
         stored(50, 1000, 440, 400),
         1920,
         1080,
         {false, {0, 0, 440, 400}}},
        // 1400 + 440/4 = 1510 < 1910 but 1510 is not < 1510: the limit is strict.
        {"exactly at the right limit",
         stored(1400, 50, 440, 400),
         1520,
         1080,
         {false, {0, 0, 440, 400}}},
        {"one pixel inside the limit",
         stored(1399, 50, 440, 400),
         1520,
         1080,
         {false, {1399, 50, 440, 400}}},
        // 443 / 4 truncates to 110.
        {"quarter truncates",
         stored(1399, 50, 443, 400),
         1520,
         1080,
         {false, {1399, 50, 443, 400}}},
        {"wide window on 1024x768", stored(0, 0, 1900, 400), 1024, 768, {false, {0, 0, 725, 400}}},
        {"tall window on 1024x768", stored(0, 0, 440, 760), 1024, 768, {false, {0, 0, 440, 516}}},
        {"width at screen - 25 stays",
         stored(0, 0, 999, 743),
         1024,
         768,
         {false, {0, 0, 999, 743}}},
        {"width at screen - 24 shrinks",
         stored(0, 0, 1000, 744),
         1024,
         768,
         {false, {0, 0, 725, 516}}},
        {"large window on 640x480", stored(0, 0, 1900, 1000), 640, 480, {false, {0, 0, 600, 450}}},
        {"799 wide screen", stored(0, 0, 1900, 400), 799, 599, {false, {0, 0, 600, 400}}},
        {"800x600 screen", stored(0, 0, 1900, 1000), 800, 600, {false, {0, 0, 725, 516}}},
    };
    // Streams the case's name after a failure, so the failing row can be found among the
    // seventeen.
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceWindow(c.settings, c.screenWidth, c.screenHeight), c.expected) << c.what;
    }
}

// Records the placement as the window's close would, writes it to the registry file, and reads it
// back as the next start would.
TEST(WindowPlacement, RecordedOnCloseAndExit) {
    test::TempFolder dir;
    RegistryStore user(dir / "registry.reg", "HKEY_CURRENT_USER", true);
    Settings s;
    // Saves s, then reads the file through a second store. The placement therefore comes from what
    // was written, not from s in memory.
    const auto reopen = [&] {
        SaveSettings(s, user);
        RegistryStore reread(dir / "registry.reg", "HKEY_CURRENT_USER", true);
        reread.load();
        Settings loaded;
        LoadSettings(loaded, reread);
        return PlaceWindow(loaded, 1920, 1080);
    };

    // True means the close changed the settings and they should be saved.
    EXPECT_TRUE(RecordWindowClose(s, WindowState::Normal, {100, 120, 600, 500}));
    EXPECT_EQ(reopen(), (WindowPlacement{false, {100, 120, 600, 500}}));

    // Maximised: only the state; the last normal bounds stay.
    EXPECT_TRUE(RecordWindowClose(s, WindowState::Maximised, {0, 0, 1920, 1050}));
    // Maximised comes back with empty bounds, because PlaceWindow applies nothing else for a
    // maximised window.
    EXPECT_EQ(reopen(), (WindowPlacement{true, {}}));
    // Width is still 600 from the previous normal close, so the window can return to its last
    // normal size.
    EXPECT_EQ(s.Width, 600);

    EXPECT_TRUE(RecordWindowClose(s, WindowState::Normal, {110, 130, 610, 510}));
    EXPECT_EQ(reopen(), (WindowPlacement{false, {110, 130, 610, 510}}));

    const Settings before = s;
    // A minimised close returns false and leaves every field as it was, whatever bounds it is
    // given.
    EXPECT_FALSE(RecordWindowClose(s, WindowState::Minimised, {-32000, -32000, 160, 28}));
    EXPECT_EQ(s, before);

    // Exit takes the bounds whatever the state and leaves Status alone.
    s.Status = 1;
    // Even with Status 1 (maximised), the exit records the given bounds as the normal ones.
    RecordWindowExit(s, {0, 0, 1920, 1050});
    EXPECT_EQ(s.Status, 1);
    EXPECT_EQ((WindowBounds{s.Left, s.Top, s.Width, s.Height}), (WindowBounds{0, 0, 1920, 1050}));
}

} // namespace
} // namespace tintora
