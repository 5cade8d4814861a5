// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's defences, request by request: sessions, CSRF, roles, lockout, headers, uploads.
#include "core/kept_messages.h"
#include "web/sound_upload.h"
#include "web_app_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace tintora::web::test {
namespace {

// Four kinds of answer are checked: the login page, a page that needs a session, a static file and
// a failed login. The policy must begin with default-src 'self' and must never allow inline code.
// After a good login the cookie has the __Host- prefix and no Max-Age, so it lasts only as long as
// the browser session.
TEST_F(WebAppTest, EveryAnswerCarriesTheSecurityHeadersAndTheCookieIsLockedDown) {
    for (const WebResponse& answer :
         {get("/login"), get("/"), get("/style.css"), post("/login", "name=anna&password=wrong")}) {
        EXPECT_EQ(header(answer, "Content-Security-Policy").find("default-src 'self'"), 0u);
        EXPECT_EQ(header(answer, "Content-Security-Policy").find("unsafe-inline"),
                  std::string::npos);
        EXPECT_EQ(header(answer, "X-Frame-Options"), "DENY");
        EXPECT_EQ(header(answer, "Referrer-Policy"), "no-referrer");
        EXPECT_EQ(header(answer, "X-Content-Type-Options"), "nosniff");
    }
    const WebResponse loggedIn = post("/login", "name=anna&password=correct-horse");
    EXPECT_EQ(loggedIn.status, 303);
    const std::string cookie = header(loggedIn, "Set-Cookie");
    EXPECT_TRUE(cookie.starts_with("__Host-tintora="));
    EXPECT_NE(cookie.find("; Path=/; Secure; HttpOnly; SameSite=Strict"), std::string::npos);
    EXPECT_EQ(cookie.find("Max-Age"), std::string::npos);
    EXPECT_EQ(log.lines.back(), "Web: anna logged in from 192.0.2.7");
}

// Each attack against a change: the answer, and the bell file left as it was.
TEST_F(WebAppTest, AChangeWithoutAnAdminSessionAndItsTokenChangesNothing) {
    const Login admin = logIn("anna", AdminPassword);
    const Login viewer = logIn("victor", ViewerPassword);
    // Both sessions get a 64-character CSRF token. The table below mixes the two, so each token
    // must belong to its own session.
    ASSERT_EQ(admin.csrf.size(), 64u);
    ASSERT_EQ(viewer.csrf.size(), 64u);
    const std::string before = bellFileText();
    const std::string off = "n=1&name=Morning&on=0";
    struct Attack {
        const char* what;
        std::string cookie;
        std::string body;
        std::string origin;
        int status;
    };
    // Requests without a valid session are sent to /login with 303. Requests with a session but a
    // missing, wrong, foreign or shortened token, a foreign Origin or only the viewer role get
    // 403.
    const Attack attacks[] = {
        {"no session", "", off + "&csrf=" + admin.csrf, "", 303},
        {"a made-up session", std::string(64, 'a'), off + "&csrf=" + admin.csrf, "", 303},
        {"no CSRF token", admin.cookie, off, "", 403},
        {"an empty CSRF token", admin.cookie, off + "&csrf=", "", 403},
        {"a wrong CSRF token", admin.cookie, off + "&csrf=" + std::string(64, '0'), "", 403},
        {"another session's CSRF token", admin.cookie, off + "&csrf=" + viewer.csrf, "", 403},
        {"a CSRF token one short", admin.cookie, off + "&csrf=" + admin.csrf.substr(1), "", 403},
        {"another site's page", admin.cookie, off + "&csrf=" + admin.csrf, "https://evil.example",
         403},
        {"a viewer", viewer.cookie, off + "&csrf=" + viewer.csrf, "", 403},
    };
    for (const Attack& attack : attacks) {
        WebRequest request = browserRequest("POST", "/bells/switch", attack.body, Address);
        request.headers["content-type"] = "application/x-www-form-urlencoded";
        // An empty cookie means the request carries no cookie header at all, which is not the same
        // as an empty value.
        if (!attack.cookie.empty()) {
            request.headers["cookie"] = std::string(SessionCookie) + "=" + attack.cookie;
        }
        if (attack.origin == "cross-site") {
            request.headers["sec-fetch-site"] = attack.origin;
        } else if (!attack.origin.empty()) {
            request.headers["origin"] = attack.origin;
        }
        const WebResponse answer = app->handle(request);
        EXPECT_EQ(answer.status, attack.status) << attack.what;
        if (attack.status == 303) {
            EXPECT_EQ(header(answer, "Location"), "/login") << attack.what;
        }
        // Comparing the whole file text proves that no refused request wrote anything, not even
        // the same values back.
        EXPECT_EQ(bellFileText(), before) << attack.what;
    }
    // For the other changing paths, the admin without a token and the viewer with their own token
    // are both refused. The empty control.calls shows that no stop or other action got through
    // either.
    for (const char* path : {"/bells/delete", "/bells/add", "/control", "/holidays/delete"}) {
        EXPECT_EQ(post(path, "n=1&name=Morning&action=stop", admin.cookie).status, 403) << path;
        EXPECT_EQ(
            post(path, "n=1&name=Morning&action=stop&csrf=" + viewer.csrf, viewer.cookie).status,
            403)
            << path;
    }
    EXPECT_TRUE(control.calls.empty());
    EXPECT_EQ(bellFileText(), before);

    // The same change with the admin's token is made, and logged with account and address.
    EXPECT_EQ(post("/bells/switch", off + "&csrf=" + admin.csrf, admin.cookie).status, 303);
    EXPECT_FALSE(store->tables().Alarms[1].enabled);
    EXPECT_NE(bellFileText(), before);
    EXPECT_EQ(log.lines.back(), "Web: anna (192.0.2.7) switched bell Morning off");
}

TEST_F(WebAppTest, SessionsEndAfterThirtyIdleMinutesTwelveHoursLogoutOrAnAccountChange) {
    const Login login = logIn("anna", AdminPassword);
    auto live = [&](const std::string& cookie) { return get("/", cookie).status == 200; };
    // Each visit starts the idle time again ...
    for (int visit = 0; visit < 3; ++visit) {
        // The clock counts in days, so 29/(24*60) is 29 minutes. Three visits cover 87 minutes in
        // all, which passes only if each visit restarts the idle time.
        clock.set(clock.now() + 29.0 / (24 * 60));
        EXPECT_TRUE(live(login.cookie));
    }
    // ... but thirty idle minutes end the session, and the page sends the browser to log in.
    clock.set(clock.now() + 30.0 / (24 * 60));
    const WebResponse expired = get("/bells", login.cookie);
    EXPECT_EQ(expired.status, 303);
    EXPECT_EQ(header(expired, "Location"), "/login");

    const Login busy = logIn("anna", AdminPassword);
    // There are 47 steps of 15 minutes, 11 h 45 min in all, and each visit keeps the idle time
    // under 30 minutes. One more step reaches exactly 12 hours, and the session ends even though
    // it was busy.
    for (int hour = 0; hour < 12 * 4 - 1; ++hour) {
        clock.set(clock.now() + 15.0 / (24 * 60));
        ASSERT_TRUE(live(busy.cookie)) << hour;
    }
    clock.set(clock.now() + 15.0 / (24 * 60));
    EXPECT_FALSE(live(busy.cookie)) << "twelve hours after the login";

    const Login leaving = logIn("anna", AdminPassword);
    // Logging out is a POST that needs the session's CSRF token, like any other change.
    const WebResponse out = post("/logout", "csrf=" + leaving.csrf, leaving.cookie);
    EXPECT_EQ(out.status, 303);
    // Max-Age=0 asks the browser to drop the cookie. The session must also be dead on the server,
    // which the next check proves by sending the old cookie.
    EXPECT_NE(header(out, "Set-Cookie").find("Max-Age=0"), std::string::npos);
    EXPECT_FALSE(live(leaving.cookie));

    // tintora-cli web-user passwd or remove: the account's sessions end at its next request.
    const Login changed = logIn("victor", ViewerPassword);
    // The account file is changed directly, from outside the running app. The app must notice this
    // by itself and refuse victor's existing cookie.
    WebAccounts accounts(folder / "users");
    accounts.load();
    accounts.remove("victor");
    accounts.save();
    // The file's time may not move within one clock tick: make sure it does.
    struct timespec times[2] = {{0, UTIME_NOW}, {1, 0}};
    ::utimensat(AT_FDCWD, (folder / "users").c_str(), times, 0);
    EXPECT_FALSE(live(changed.cookie));
}

TEST_F(WebAppTest, FiveFailedLoginsLockTheAddressForFiveMinutesEvenForTheRightPassword) {
    // Each wrong guess gets 401 until the fifth, and then the address is locked.
    for (int attempt = 1; attempt <= 5; ++attempt) {
        EXPECT_EQ(post("/login", "name=anna&password=guess" + std::to_string(attempt)).status, 401);
    }
    const WebResponse locked = post("/login", "name=anna&password=correct-horse");
    EXPECT_EQ(locked.status, 429);
    // The 429 page tells the user when the lock lifts, five minutes after the fifth failure.
    EXPECT_NE(locked.body.find("try again after 3/1/2025  7:05:00AM"), std::string::npos)
        << locked.body;
    // Another address is not locked out.
    EXPECT_EQ(post("/login", "name=anna&password=correct-horse", {}, "192.0.2.8").status, 303);
    // At 299 seconds the lock still holds. One more second, 300 in all, lifts it.
    clock.set(clock.now() + 299.0 / 86400);
    EXPECT_EQ(post("/login", "name=anna&password=correct-horse").status, 429);
    clock.set(clock.now() + 1.0 / 86400);
    EXPECT_EQ(post("/login", "name=anna&password=correct-horse").status, 303);

    int failures = 0;
    // No log line may contain any tried password, right or wrong. Each failure is logged exactly
    // once, along with one lockout line.
    for (const std::string& line : log.lines) {
        EXPECT_EQ(line.find("guess"), std::string::npos) << line;
        EXPECT_EQ(line.find("correct-horse"), std::string::npos) << line;
        failures += line == "Web: failed login from 192.0.2.7";
    }
    EXPECT_EQ(failures, 5);
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(),
                        "Web: 5 failed logins from 192.0.2.7: locked out for 5 minutes"),
              log.lines.end());
}

TEST_F(WebAppTest, AnUnknownNameAndAWrongPasswordGetTheSameAnswer) {
    const WebResponse unknown = post("/login", "name=nobody&password=correct-horse");
    const WebResponse wrong = post("/login", "name=anna&password=wrong-horse");
    EXPECT_EQ(unknown.status, 401);
    // Identical bodies keep the page from revealing whether an account name exists.
    EXPECT_EQ(unknown.body, wrong.body);
}

TEST_F(WebAppTest, WhatUsersTypedIsShownAsTextNeverAsMarkup) {
    const Login login = logIn("anna", AdminPassword);
    const std::string name = "<script>alert(1)</script>";
    // The hostile name is written into the bell file and the store reloads it. The page then shows
    // the name as it comes from storage.
    tables.Alarms[2].alname = name;
    replaceFileAtomically(bellFile(), BellFileText(tables));
    KeptMessages ignored;
    store->reload(ignored);
    const std::string page = get("/bells", login.cookie).body;
    EXPECT_EQ(page.find(name), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    // The log search echoes its query, which must be escaped as well.
    EXPECT_EQ(get("/log?q=%3Cscript%3E", login.cookie).body.find("<script>"), std::string::npos);
    // The links of the list carry the name URL-encoded, so that it comes back whole.
    EXPECT_NE(page.find("/bells/edit?n=2&amp;name=%3Cscript%3Ealert%281%29%3C%2Fscript%3E"),
              std::string::npos);
    // The encoded link must open the edit page for that same bell, so the name survives the round
    // trip.
    EXPECT_EQ(
        get("/bells/edit?n=2&name=%3Cscript%3Ealert%281%29%3C%2Fscript%3E", login.cookie).status,
        200);
}

TEST(SoundUploadNames, PathsNulsAndOtherKindsOfFileAreRefused) {
    // soundNameProblem gives a non-empty reason for each of these names. They include parent,
    // absolute and nested paths, a backslash, a NUL inside the name (kept by the length-9
    // constructor), a hidden file, the wrong or a double extension, an empty name, a newline and a
    // long name.
    for (const std::string& name :
         std::vector<std::string>{"../bell.wav", "/etc/bell.wav", "sub/bell.wav", "..\\bell.wav",
                                  std::string("be\0ll.wav", 9), ".hidden.wav", "bell.txt",
                                  "bell.wav.sh", "", "bell\n.wav", std::string(101, 'a')}) {
        EXPECT_FALSE(soundNameProblem(name).empty()) << name;
    }
    // Spaces, dashes and an upper-case extension are all accepted.
    for (const char* name : {"bell.wav", "Bell Two.MP3", "school-bell.mp3"}) {
        EXPECT_EQ(soundNameProblem(name), "") << name;
    }
}

TEST_F(WebAppTest, AnUploadIsKeptOnlyWhenItIsASoundOfAllowedSizeAndName) {
    const std::string sounds = folder / "app/sounds";
    const struct Case {
        const char* what;
        UploadedFile file;
        bool kept;
    } cases[] = {
        {"a text named .wav", {"notes.wav", "These are no sound samples at all."}, false},
        {"too big", {"big.wav", tinyWav() + std::string(MaxSoundUploadBytes, '\0')}, false},
        {"a path", {"../escape.wav", tinyWav()}, false},
        {"an absolute path", {"/tmp/escape.wav", tinyWav()}, false},
        {"a name taken", {"bell.wav", tinyWav()}, false},
        {"a sound", {"new.wav", tinyWav()}, true},
    };
    for (const Case& c : cases) {
        // Counting the folder's entries before and after each upload shows that a refused upload
        // leaves no file, partial or temporary, and that a kept one adds exactly one.
        const std::size_t before = std::distance(std::filesystem::directory_iterator(sounds),
                                                 std::filesystem::directory_iterator());
        const StoredSound stored = storeUploadedSound(sounds, c.file);
        const std::size_t after = std::distance(std::filesystem::directory_iterator(sounds),
                                                std::filesystem::directory_iterator());
        EXPECT_EQ(stored.problem.empty(), c.kept) << c.what << ": " << stored.problem;
        EXPECT_EQ(after, before + (c.kept ? 1 : 0)) << c.what;
    }
    // Neither escape attempt may have written a file outside the sounds folder.
    EXPECT_FALSE(std::filesystem::exists(folder / "app/escape.wav"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/escape.wav"));
}

} // namespace
} // namespace tintora::web::test
