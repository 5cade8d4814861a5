// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the "Atomic Clock" page's behaviour on fake controls, settings and clock
#include "clock/time_servers.h"
#include "clock/time_synchroniser.h"
#include "core/formats.h"
#include "fake_ntp_server.h"
#include "support/fake_clock.h"
#include "support/recording_clock_setter.h"
#include "support/recording_log.h"
#include "support/recording_messages.h"

#include <QTest>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>

namespace tintora::clock {
namespace {

using namespace std::chrono_literals;
using test::FakeNtpServer;

// Status and message texts are compared exactly, so these strings must match the page's own texts.
const std::string Retrieving = "Retrieving Time From Server...";
const std::string SelectFirst = "Please select or enter a time server first.";

// The page's controls, as plain values.
struct FakeView final : AtomicClockView {
    void setServerEntries(const std::vector<std::string>& e) override { entries = e; }
    int selectedServerIndex() const override { return selected; }
    std::string serverText() const override { return text; }
    // Copies the chosen entry into the text, as a combo box does. at() throws if the index is out
    // of range.
    void selectServerEntry(int index) override {
        selected = index;
        text = entries.at(static_cast<std::size_t>(index));
    }
    // Typing clears the selection; -1 means free text.
    void setServerText(const std::string& t) override {
        selected = -1;
        text = t;
    }
    bool synchChecked() const override { return checked; }
    void setSynchChecked(bool c) override { checked = c; }
    TDateTime synchTime() const override { return time; }
    void setSynchTime(TDateTime t) override { time = t; }
    void setSynchTimeEnabled(bool e) override { timeEnabled = e; }
    void setSystemTimeText(const std::string& t) override { systemTime = t; }
    // Statuses are appended rather than replaced, so tests can check the whole sequence, such as
    // "Retrieving" followed by "". status() gives the latest one, or "" if there is none.
    void setStatusText(const std::string& t) override { statuses.push_back(t); }
    void startSynchTimer() override { timerRunning = true; }
    void stopSynchTimer() override { timerRunning = false; }

    std::string status() const { return statuses.empty() ? "" : statuses.back(); }

    std::vector<std::string> entries;
    int selected = -1;
    std::string text;
    bool checked = false;
    TDateTime time = 0;
    // This starts true, so a test can see the page turn it off.
    bool timeEnabled = true;
    std::string systemTime;
    std::vector<std::string> statuses;
    bool timerRunning = false;
};

// Each SaveSettings call snapshots all three values, so a test can check what was stored at each
// save and count the saves.
struct RecordingSettings final : SynchSettings {
    struct Saved {
        std::string server;
        bool synch;
        TDateTime time;
    };
    std::string autoserver() const override { return server; }
    void setAutoserver(const std::string& s) override { server = s; }
    bool autosynch() const override { return synch; }
    void setAutosynch(bool on) override { synch = on; }
    TDateTime autotime() const override { return time; }
    void setAutotime(TDateTime t) override { time = t; }
    void SaveSettings() override { saves.push_back({server, synch, time}); }

    std::string server;
    bool synch = false;
    TDateTime time = 0;
    std::vector<Saved> saves;
};

class TimeSynchroniserTest : public ::testing::Test {
protected:
    // A short reply time-out keeps the silent-server cases quick; the program waits 5 s.
    TimeSynchroniser& make(std::chrono::milliseconds timeout = 1500ms) {
        // emplace destroys any earlier synchroniser before building the new one. Because sync is
        // declared after the fakes, it is destroyed before them and never outlives them.
        sync.emplace(view, settings, messages, log, clock, setter, timeout);
        return *sync;
    }

    // Lets the exchange's result come back to this thread.
    void waitForExchange() {
        // This polls for up to 3000 × 10 ms = 30 s. qWait runs the event loop, which lets the
        // result posted from the worker thread be delivered here.
        for (int i = 0; i < 3000 && sync->exchangeRunning(); ++i) {
            QTest::qWait(10);
        }
        ASSERT_FALSE(sync->exchangeRunning()) << "the exchange did not end within 30 s";
    }

    // The user types a server and automatic synchronisation is switched on.
    void autoOn(const std::string& server, TDateTime at) {
        // The server is stored first because autoSynchClicked refuses to switch on without one.
        view.setServerText(server);
        sync->timeServerChanged();
        settings.time = at;
        view.checked = true;
        sync->autoSynchClicked();
        ASSERT_TRUE(view.timerRunning);
    }

    FakeView view;
    RecordingSettings settings;
    test::RecordingMessages messages;
    test::RecordingLog log;
    test::FakeClock clock;
    test::RecordingClockSetter setter;
    std::optional<TimeSynchroniser> sync;
};

// Every tick falls on one fixed date, so only the time of day varies between cases.
TDateTime day(int h, int m, int s, int ms = 0) {
    return encodeDate(2026, 12, 12) + encodeTime(h, m, s, ms);
}

// The table fixes the window. With 07:30:00 chosen, ticks from 07:30:01 up to, but not at,
// 07:30:10 act. Near the end of a minute the window opens no later than second 52 and ends with
// that minute, as the 07:30:55 rows show. The day after 23:59:55 does not count.
TEST_F(TimeSynchroniserTest, SynchTimerActsOnlyInTheWindowAfterTheChosenTime) {
    struct Case {
        TDateTime autotime;
        TDateTime tick;
        bool acts;
    };
    const Case cases[] = {
        {encodeTime(7, 30, 0), day(7, 30, 0), false},
        {encodeTime(7, 30, 0), day(7, 30, 1), true},
        {encodeTime(7, 30, 0), day(7, 30, 3), true},
        {encodeTime(7, 30, 0), day(7, 30, 8), true},
        {encodeTime(7, 30, 0), day(7, 30, 9, 999), true},
        {encodeTime(7, 30, 0), day(7, 30, 10), false},
        {encodeTime(7, 30, 0), day(7, 31, 2), false},
        {encodeTime(7, 30, 0), day(8, 30, 3), false},
        {encodeTime(7, 30, 0), day(7, 29, 59), false},
        {encodeTime(7, 30, 51), day(7, 30, 51, 900), false},
        {encodeTime(7, 30, 51), day(7, 30, 52), true},
        {encodeTime(7, 30, 51), day(7, 30, 59), true},
        {encodeTime(7, 30, 52), day(7, 30, 52), true},
        {encodeTime(7, 30, 55), day(7, 30, 51), false},
        {encodeTime(7, 30, 55), day(7, 30, 52), true},
        {encodeTime(7, 30, 55), day(7, 30, 54), true},
        {encodeTime(7, 30, 55), day(7, 30, 59), true},
        {encodeTime(7, 30, 55), day(7, 31, 0), false},
        {encodeTime(23, 59, 55), day(23, 59, 58), true},
        {encodeTime(23, 59, 55), day(0, 0, 1), false},
        // A stored time that carries a date still counts only by its time of day.
        {day(7, 30, 0), day(7, 30, 3) + 3, true},
    };
    // The fake server runs 0.5 s ahead, so each acting tick steps the clock by about +0.5 s and
    // logs "updated by +0.".
    FakeNtpServer server(test::aheadBy(0.5));
    make();
    autoOn(server.server(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(formatDateTime("hh:nn:ss", c.autotime) + " ticked at " +
                     formatDateTime("hh:nn:ss.zzz", c.tick));
        settings.time = c.autotime;
        clock.set(c.tick);
        // The log and the step count are reset for each case, so each case is judged only by its
        // own tick.
        log.lines.clear();
        const auto steps = setter.steps().size();
        sync->synchTick();
        if (!c.acts) {
            EXPECT_TRUE(log.lines.empty());
            EXPECT_TRUE(view.timerRunning);
            continue;
        }
        // The timer is stopped while the exchange runs, so no further tick can start a second one.
        EXPECT_FALSE(view.timerRunning) << "the timer rests during the exchange";
        EXPECT_EQ(view.status(), Retrieving);
        waitForExchange();
        // The outcome is logged and the status bar is given back.
        ASSERT_EQ(log.lines.size(), 2u);
        EXPECT_EQ(log.lines[0], Retrieving);
        EXPECT_EQ(log.lines[1].rfind("System time updated by +0.", 0), 0u) << log.lines[1];
        EXPECT_EQ(view.status(), "");
        EXPECT_TRUE(view.timerRunning);
        ASSERT_EQ(setter.steps().size(), steps + 1);
        EXPECT_NEAR(std::chrono::duration<double>(setter.steps().back()).count(), 0.5, 0.05);
    }
    EXPECT_TRUE(messages.warnings.empty());
    EXPECT_TRUE(messages.informations.empty());
}

// Nothing remembers that a window has already been served: two ticks give two requests and four
// log lines, two per exchange.
TEST_F(TimeSynchroniserTest, TwoTicksInOneWindowMakeTwoExchanges) {
    FakeNtpServer server(FakeNtpServer::Behaviour{});
    make();
    autoOn(server.server(), encodeTime(7, 30, 0));
    for (TDateTime tick : {day(7, 30, 3), day(7, 30, 8)}) {
        clock.set(tick);
        sync->synchTick();
        waitForExchange();
    }
    EXPECT_EQ(server.requests(), 2);
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(log.lines[2], Retrieving);
}

// A refused connection is logged and left on the status bar, and the timer keeps running for the
// next window.
TEST_F(TimeSynchroniserTest, AutomaticFailures) {
    make();
    const std::string refused = "127.0.0.1:" + std::to_string(test::closedUdpPort());
    autoOn(refused, encodeTime(7, 30, 0));
    clock.set(day(7, 30, 3));
    sync->synchTick();
    waitForExchange();
    const std::string error = "Error updating system time: Connection refused";
    EXPECT_EQ(log.lines, (std::vector<std::string>{Retrieving, error}));
    EXPECT_EQ(view.status(), error);
    EXPECT_TRUE(view.timerRunning);

    // A server that does not answer: the reason is logged and shown in place of "Retrieving".
    FakeNtpServer silent(test::silent());
    view.setServerText(silent.server());
    log.lines.clear();
    clock.set(day(7, 30, 8));
    sync->synchTick();
    waitForExchange();
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[1].rfind("System time not updated: ", 0), 0u) << log.lines[1];
    EXPECT_EQ(view.status(), log.lines[1]);
    EXPECT_TRUE(view.timerRunning);
    EXPECT_TRUE(setter.steps().empty());

    // The box emptied behind the page's back: no server, and the timer stays off.
    view.setServerText("");
    log.lines.clear();
    // With no server no exchange starts, so there is nothing to wait for before checking.
    sync->synchTick();
    EXPECT_EQ(log.lines, (std::vector<std::string>{Retrieving, "No time server selected"}));
    EXPECT_EQ(view.status(), "Please select or enter a time server");
    EXPECT_FALSE(view.timerRunning);
    EXPECT_FALSE(sync->exchangeRunning());
    EXPECT_TRUE(messages.warnings.empty());
}

// A manual update shows "Retrieving" and then clears the status. Its outcome goes to an
// information or warning box instead of the log.
TEST_F(TimeSynchroniserTest, ManualUpdateTexts) {
    FakeNtpServer good(test::aheadBy(-42.25));
    FakeNtpServer kiss(test::spoiled([](auto& p) {
        p[1] = 0;
        std::memcpy(&p[12], "DENY", 4);
    }));
    FakeNtpServer silent(test::silent());
    const std::string refused = "127.0.0.1:" + std::to_string(test::closedUdpPort());
    struct Case {
        std::string server;
        bool refuse;
        const char* information; // or nothing
        const char* warning;     // or nothing
    };
    const Case cases[] = {
        {good.server(), false, "System time updated.", nullptr},
        {good.server(), true, nullptr, "System time not updated: no right to set the clock."},
        {kiss.server(), false, nullptr,
         "System time not updated: no usable reply (Kiss-o'-Death \"DENY\" from the server)."},
        {silent.server(), false, nullptr,
         "System time not updated: no usable reply (no answer within 1.5 s)."},
        {refused, false, nullptr, "Error updating system time: Connection refused"},
        {"", false, nullptr, SelectFirst.c_str()},
    };
    make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        // Messages and statuses are reset for each case, so each expects exactly one box or none.
        messages = {};
        view.statuses.clear();
        setter.answerWith(c.refuse ? test::ClockStepRefused : test::ClockStepTaken);
        view.setServerText(c.server);
        sync->updateSystemTimeClicked();
        waitForExchange();
        EXPECT_EQ(view.statuses, (std::vector<std::string>{Retrieving, ""}));
        EXPECT_EQ(messages.informations, c.information ? std::vector<std::string>{c.information}
                                                       : std::vector<std::string>{});
        EXPECT_EQ(messages.warnings,
                  c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
    }
    // Only the two good-server cases reach the setter, and the refused step is recorded as well;
    // the first step is the -42.25 s offset.
    ASSERT_EQ(setter.steps().size(), 2u);
    EXPECT_NEAR(std::chrono::duration<double>(setter.steps().front()).count(), -42.25, 0.05);
    EXPECT_TRUE(log.lines.empty()) << "the manual update writes no log";
}

// The silent server holds the first exchange open. The second click and the tick in the window are
// both ignored, giving one request and one warning.
TEST_F(TimeSynchroniserTest, OneExchangeAtATime) {
    FakeNtpServer silent(test::silent());
    make();
    autoOn(silent.server(), encodeTime(7, 30, 0));
    sync->updateSystemTimeClicked();
    ASSERT_TRUE(sync->exchangeRunning());
    // A second click, and a tick in the window, while the first exchange waits.
    sync->updateSystemTimeClicked();
    clock.set(day(7, 30, 3));
    sync->synchTick();
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(view.timerRunning);
    waitForExchange();
    EXPECT_EQ(silent.requests(), 1);
    EXPECT_EQ(messages.warnings.size(), 1u);
}

TEST_F(TimeSynchroniserTest, ClosingDuringAnExchangeWaitsAndDropsTheResult) {
    FakeNtpServer silent(test::silent());
    make();
    view.setServerText(silent.server());
    sync->updateSystemTimeClicked();
    ASSERT_TRUE(sync->exchangeRunning());
    // The synchroniser is destroyed while its exchange waits on a silent server. qWait(50) then
    // gives any posted result a chance to arrive, and none may: no warning appears and the status
    // stays "Retrieving".
    sync.reset();
    QTest::qWait(50);
    EXPECT_TRUE(messages.warnings.empty());
    EXPECT_EQ(view.statuses, std::vector<std::string>{Retrieving});
}

TEST_F(TimeSynchroniserTest, SwitchingOffDuringAnAutomaticExchangeKeepsTheTimerOff) {
    FakeNtpServer silent(test::silent());
    make();
    autoOn(silent.server(), encodeTime(7, 30, 0));
    clock.set(day(7, 30, 3));
    sync->synchTick();
    // Switching off during the exchange must not be undone when the exchange ends and gives the
    // timer back.
    view.checked = false;
    sync->autoSynchClicked();
    waitForExchange();
    EXPECT_FALSE(view.timerRunning);
}

// Every click saves, so the three clicks give three saves, whether the click is refused or
// accepted.
TEST_F(TimeSynchroniserTest, AutoSynchSwitch) {
    make();
    // No server: refused, and the unticked box's handler runs and saves "off".
    view.checked = true;
    sync->autoSynchClicked();
    EXPECT_EQ(messages.warnings, std::vector<std::string>{SelectFirst});
    EXPECT_FALSE(view.checked);
    EXPECT_FALSE(view.timerRunning);
    EXPECT_FALSE(view.timeEnabled);
    ASSERT_EQ(settings.saves.size(), 1u);
    EXPECT_FALSE(settings.saves.back().synch);

    view.setServerText("time.example");
    view.checked = true;
    sync->autoSynchClicked();
    EXPECT_TRUE(view.timerRunning);
    EXPECT_TRUE(view.timeEnabled);
    EXPECT_TRUE(settings.saves.back().synch);

    view.checked = false;
    sync->autoSynchClicked();
    EXPECT_FALSE(view.timerRunning);
    EXPECT_FALSE(view.timeEnabled);
    EXPECT_FALSE(settings.saves.back().synch);
    EXPECT_EQ(settings.saves.size(), 3u);
}

TEST_F(TimeSynchroniserTest, ServerBoxChanges) {
    make();
    // Every keystroke stores the text.
    for (const std::string text : {"t", "ti", "time.example:1234"}) {
        view.setServerText(text);
        sync->timeServerChanged();
    }
    EXPECT_EQ(settings.server, "time.example:1234");
    EXPECT_EQ(settings.saves.size(), 3u);

    view.checked = true;
    sync->autoSynchClicked();
    ASSERT_TRUE(settings.synch);

    // Emptied while automatic synchronisation is on: warning, unticked, saved as off.
    view.setServerText("");
    sync->timeServerChanged();
    EXPECT_EQ(messages.warnings, std::vector<std::string>{SelectFirst});
    EXPECT_FALSE(view.checked);
    EXPECT_FALSE(view.timerRunning);
    EXPECT_FALSE(settings.saves.back().synch);
    EXPECT_EQ(settings.saves.back().server, "time.example:1234") << "the empty text is not kept";

    // Emptied while it is off: the warning still, nothing saved.
    const auto saves = settings.saves.size();
    sync->timeServerChanged();
    EXPECT_EQ(messages.warnings.size(), 2u);
    EXPECT_EQ(settings.saves.size(), saves);

    view.time = encodeTime(6, 45, 30);
    sync->resynchTimeChanged();
    EXPECT_EQ(settings.saves.back().time, encodeTime(6, 45, 30));
}

TEST_F(TimeSynchroniserTest, StartUpRestoresThePage) {
    struct Case {
        std::string server;
        bool synch;
        int selected;   // expected entry, -1 for typed text
        bool automatic; // expected state of the switch
    };
    // A server from the built-in list is restored as a selected entry at its index, while any
    // other text is restored as typed text with index -1.
    const Case cases[] = {
        {"time.example:1234", true, -1, true},
        {timeServers()[3], false, 3, false},
        {"", false, -1, false},
        {"", true, -1, false}, // on without a server: the warning, then off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server + (c.synch ? " on" : " off"));
        // The fakes are reset for each case, and make() replaces the synchroniser.
        view = {};
        settings = {};
        messages = {};
        settings.server = c.server;
        settings.synch = c.synch;
        settings.time = encodeTime(7, 30, 15);
        make().restoreAtStartup();
        EXPECT_EQ(view.entries, timeServers());
        EXPECT_EQ(view.entries.size(), 8u);
        EXPECT_EQ(view.selected, c.selected);
        EXPECT_EQ(view.text, c.server);
        EXPECT_EQ(view.time, encodeTime(7, 30, 15));
        EXPECT_EQ(view.checked, c.automatic);
        EXPECT_EQ(view.timerRunning, c.automatic);
        EXPECT_EQ(view.timeEnabled, c.automatic);
        ASSERT_FALSE(settings.saves.empty());
        EXPECT_EQ(settings.saves.back().synch, c.automatic);
        EXPECT_EQ(messages.warnings.size(), c.synch && c.server.empty() ? 1u : 0u);
    }
}

TEST_F(TimeSynchroniserTest, SystemTimeLabel) {
    make();
    clock.set(day(14, 15, 7, 600));
    sync->refreshSystemTime();
    // 14:15:07.600 shows as 02:15:07PM: a 12-hour clock, with the milliseconds dropped rather than
    // rounded up to 08.
    EXPECT_EQ(view.systemTime, "02:15:07PM");
}

} // namespace
} // namespace tintora::clock
