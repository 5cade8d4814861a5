// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's request handler on a bell file of its own, a fake clock and two accounts.
#pragma once

#include "core/bell_file.h"
#include "core/bell_store.h"
#include "core/files.h"
#include "core/kept_messages.h"
#include "core/schedule_test_support.h"
#include "support/fake_clock.h"
#include "support/recording_log.h"
#include "support/temp_folder.h"
#include "web/form_data.h"
#include "web/web_app.h"
#include "web/web_types.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace tintora::web::test {

using tintora::test::at;

// The control interface's requests, as the web page makes them.
class RecordingControl final : public WebControl {
public:
    // Records "ring <bell> by <who>" and answers with an empty string; the tests compare the
    // recorded lines in order.
    std::string ringNow(const std::string& bell, const std::string& by) override {
        calls.push_back("ring " + bell + " by " + by);
        return {};
    }
    std::string startEmergency(const std::string& kind, const std::string& by) override {
        calls.push_back("emergency " + kind + " by " + by);
        return {};
    }
    void stop(const std::string& by) override { calls.push_back("stop by " + by); }
    std::string ringer() const override { return "the background service (pid 1)"; }
    // Answers whatever the test has put in `unreachable`, which is empty until then.
    std::vector<std::string> unreachableZones() const override { return unreachable; }
    std::vector<std::string> calls;
    std::vector<std::string> unreachable;
};

// A 0.1 s WAV of silence: 8 kHz, 16-bit mono.
inline std::string tinyWav() {
    // 800 samples at 8000 per second make the 0.1 s; at 2 bytes each, the data chunk is 1600
    // bytes.
    const std::uint32_t samples = 800;
    std::string wav = "RIFF";
    // Writes the value least significant byte first, since RIFF numbers are little-endian; put16
    // uses the same order for 16-bit values.
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            wav += static_cast<char>((v >> (8 * i)) & 0xff);
        }
    };
    auto put16 = [&](std::uint16_t v) {
        wav += static_cast<char>(v & 0xff);
        wav += static_cast<char>(v >> 8);
    };
    // The RIFF size counts everything after it: "WAVE" (4), the fmt chunk with its header (24),
    // the data header (8) and 1600 data bytes, so 36 + 1600 = 1636.
    put32(36 + samples * 2);
    wav += "WAVEfmt ";
    // The fmt chunk is 16 bytes long: format 1 (PCM), 1 channel, 8000 samples per second, 16000
    // bytes per second (8000 × 2), 2 bytes per frame and 16 bits per sample.
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(16000);
    put16(2);
    put16(16);
    wav += "data";
    put32(samples * 2);
    // All zero bytes, so the sound is silence.
    wav += std::string(samples * 2, '\0');
    return wav;
}

// A request from a browser at `address` to the site bells.example:8443.
inline WebRequest browserRequest(const std::string& method, const std::string& path,
                                 const std::string& body, const std::string& address) {
    // Only the host header is set here; the callers add the query, content type and cookie.
    WebRequest request;
    request.method = method;
    request.path = path;
    request.body = body;
    request.address = address;
    request.headers["host"] = "bells.example:8443";
    return request;
}

class WebAppTest : public ::testing::Test {
protected:
    static constexpr const char* Address = "192.0.2.7";

    // The tables are built, written to the bell file and then read back, so the store and the web
    // app start from what that file holds.
    WebAppTest() {
        // 1 March 2025, 07:00: two daily bells at 08:00 and 09:00.
        clock.set(at(2025, 3, 1, 7));
        // Both bells are daily from 1 March. The tables are indexed from 1, so they are Alarms[1]
        // and Alarms[2].
        tables =
            tintora::test::tablesWith({tintora::test::daily(1, at(2025, 3, 1), at(2025, 3, 1, 8)),
                                       tintora::test::daily(1, at(2025, 3, 1), at(2025, 3, 1, 9))});
        tables.Alarms[1].alname = "Morning";
        tables.Alarms[2].alname = "Break";
        tables.Alarms[1].enabled = tables.Alarms[2].enabled = true;
        // Both bells name the small sound by its full path inside the temporary folder.
        std::filesystem::create_directories(folder / "app/sounds");
        std::filesystem::create_directories(folder / "pages");
        replaceFileAtomically(folder / "app/sounds/bell.wav", tinyWav());
        tables.Alarms[1].mu.wavfile = folder / "app/sounds/bell.wav";
        tables.Alarms[2].mu.wavfile = folder / "app/sounds/bell.wav";
        replaceFileAtomically(bellFile(), BellFileText(tables));
        // The tables as the service holds them: read from the file.
        KeptMessages ignored;
        // Cleared first so that only what ReadBellFile reads is kept; its messages are dropped.
        tables = BellTables{};
        ReadBellFile(bellFile(), tables, ignored);
        replaceFileAtomically(folder / "pages/page.html",
                              "<title>{{title}}</title>{{nav}}<main>{{content}}</main>");
        replaceFileAtomically(folder / "pages/style.css", "body{}");
        // Both accounts are saved to the users file, and the app is given the same path.
        WebAccounts accounts(folder / "users");
        accounts.put({"anna", WebRole::Admin, hashPassword(AdminPassword)});
        accounts.put({"victor", WebRole::Viewer, hashPassword(ViewerPassword)});
        accounts.save();
        // The store and the app are made last and held by pointer, because they need the files,
        // tables and parts set up above.
        store = std::make_unique<BellStore>(tables, bellFile(), clock);
        app = std::make_unique<WebApp>(WebAppParts{.store = *store,
                                                   .clock = clock,
                                                   .log = log,
                                                   .control = control,
                                                   .accountsPath = folder / "users",
                                                   .pagesDir = folder / "pages",
                                                   .appDir = folder / "app/",
                                                   .scratchDir = folder.path()});
    }

    std::string bellFile() const { return folder / "tnfile.ini"; }
    // A file that cannot be read counts as empty.
    std::string bellFileText() const { return readWholeFile(bellFile()).bytes.value_or(""); }

    // Splits "/bells/edit?n=2" at the first '?': the path becomes "/bells/edit" and the query is
    // parsed from "n=2". Without a '?', substr(0, npos) keeps the whole path and no query is set.
    WebResponse get(const std::string& path, const std::string& cookie = {}) {
        const std::size_t question = path.find('?');
        WebRequest request = browserRequest("GET", path.substr(0, question), {}, Address);
        if (question != std::string::npos) {
            request.query = parseUrlEncoded(path.substr(question + 1));
        }
        if (!cookie.empty()) {
            request.headers["cookie"] = std::string(SessionCookie) + "=" + cookie;
        }
        return app->handle(request);
    }
    // Sends the body as a URL-encoded form. The address can be changed so the request comes from
    // another browser.
    WebResponse post(const std::string& path, const std::string& body,
                     const std::string& cookie = {}, const std::string& address = Address) {
        WebRequest request = browserRequest("POST", path, body, address);
        request.headers["content-type"] = "application/x-www-form-urlencoded";
        if (!cookie.empty()) {
            request.headers["cookie"] = std::string(SessionCookie) + "=" + cookie;
        }
        return app->handle(request);
    }
    // Matches the header name exactly, case included. The first match wins, and a missing header
    // gives an empty string.
    static std::string header(const WebResponse& response, const std::string& name) {
        for (const auto& [key, value] : response.headers) {
            if (key == name) {
                return value;
            }
        }
        return {};
    }

    struct Login {
        std::string cookie;
        std::string csrf;
    };
    // Logs in and reads the CSRF token from a page's form.
    Login logIn(const std::string& name, const std::string& password) {
        const WebResponse answer = post("/login", "name=" + name + "&password=" + password);
        // A failed login is reported but not stopped, so the test goes on with whatever cookie is
        // found.
        EXPECT_EQ(answer.status, 303);
        const std::string setCookie = header(answer, "Set-Cookie");
        Login login;
        const std::size_t equals = setCookie.find('=');
        // For "s=abc; Path=/", equals is 1 and ';' is at 5, so substr(2, 3) gives "abc". With no
        // ';', find returns npos and the length runs to the end.
        login.cookie = setCookie.substr(equals + 1, setCookie.find(';') - equals - 1);
        // The bells page is fetched only because it carries a form with the token.
        const std::string page = get("/bells", login.cookie).body;
        const std::string mark = "name=\"csrf\" value=\"";
        const std::size_t at = page.find(mark);
        if (at != std::string::npos) {
            // Takes exactly 64 characters after the mark, the token length this fixture expects;
            // if there is no mark, the token stays empty.
            login.csrf = page.substr(at + mark.size(), 64);
        }
        return login;
    }

    static constexpr const char* AdminPassword = "correct-horse";
    static constexpr const char* ViewerPassword = "viewer-pass";

    // Members are destroyed in reverse order, so the app and the store go before the clock, log
    // and control they were given, and the folder and its files are removed last.
    tintora::test::TempFolder folder;
    tintora::test::FakeClock clock;
    tintora::test::RecordingLog log;
    RecordingControl control;
    BellTables tables;
    std::unique_ptr<BellStore> store;
    std::unique_ptr<WebApp> app;
};

} // namespace tintora::web::test
