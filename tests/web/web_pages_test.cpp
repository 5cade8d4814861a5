// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's changes: a bell through the wizard's checks, uploads, holidays, ring now and stop.
#include "editors/exception_list_lines.h"
#include "web/form_data.h"
#include "web/web_config.h"
#include "web_app_fixture.h"

#include <sys/stat.h>

namespace tintora::web::test {
namespace {

// A multipart body as a browser sends the bell form.
struct Multipart {
    // Any text that appears in no part can serve as the boundary; postForm puts the same one in
    // the content type.
    std::string boundary = "----tintora-test";
    std::string body;
    // Appends one text part (boundary line, a Content-Disposition naming the field, a blank line,
    // the value, CRLF) and returns itself so calls chain.
    Multipart& field(const std::string& name, const std::string& value) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name +
                "\"\r\n\r\n" + value + "\r\n";
        return *this;
    }
    // Like field, but adds a filename and always labels the part audio/wav, which lets tests send
    // bytes that are not a sound under that type.
    Multipart& file(const std::string& name, const std::string& fileName,
                    const std::string& bytes) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name +
                "\"; filename=\"" + fileName + "\"\r\nContent-Type: audio/wav\r\n\r\n" + bytes +
                "\r\n";
        return *this;
    }
    // Adds the closing boundary with its trailing "--" to a copy, so the body stays open for more
    // parts.
    std::string done() const { return body + "--" + boundary + "--\r\n"; }
};

class WebPagesTest : public WebAppTest {
protected:
    // The session cookie goes in a header, while the CSRF token travels as a form field inside the
    // body.
    WebResponse postForm(const std::string& path, const Multipart& form, const Login& login) {
        WebRequest request = browserRequest("POST", path, form.done(), Address);
        request.headers["content-type"] = "multipart/form-data; boundary=" + form.boundary;
        request.headers["cookie"] = std::string(SessionCookie) + "=" + login.cookie;
        return app->handle(request);
    }
    // Every field the bell form sends, for a one-off bell with bell.wav and no end. A test that
    // needs another value appends a second field of that name, and the assertions expect the later
    // one to count, as with "weekly".
    Multipart bellForm(const Login& login, const std::string& name, const std::string& start) {
        Multipart form;
        form.field("csrf", login.csrf)
            .field("newname", name)
            .field("sound", "bell.wav")
            .field("repeat", "")
            .field("start", start)
            .field("recur", "once")
            .field("every", "1")
            .field("until", "");
        return form;
    }
};

// The clock stands at 07:00, so a start of 06:59 on the same day is in the past.
TEST_F(WebPagesTest, ABellIsAddedWithTheWizardsChecksAndMessagesAndLogged) {
    const Login login = logIn("anna", AdminPassword);
    const std::string before = bellFileText();
    // The wizard's own message for a moment in the past; nothing is stored.
    const WebResponse past =
        postForm("/bells/add", bellForm(login, "Late", "2025-03-01T06:59:00"), login);
    EXPECT_EQ(past.status, 400);
    EXPECT_NE(past.body.find("Date/Time occurs in the past. Please reschedule."),
              std::string::npos);
    EXPECT_EQ(bellFileText(), before);
    // The typed values stay in the form.
    EXPECT_NE(past.body.find("value=\"Late\""), std::string::npos);

    // Monday-style day1 and day5 are ticked, so the weekly bell is accepted and the answer is a
    // 303 redirect.
    Multipart weekly = bellForm(login, "Assembly", "2025-03-03T08:30");
    weekly.field("recur", "weekly").field("day1", "on").field("day5", "on");
    EXPECT_EQ(postForm("/bells/add", weekly, login).status, 303);
    // The new bell takes the next index, 3, after the two fixture bells.
    ASSERT_EQ(store->tables().AlarmCount, 3);
    const AlRec& added = store->tables().Alarms[3];
    EXPECT_EQ(added.alname, "Assembly");
    EXPECT_TRUE(added.enabled);
    EXPECT_EQ(added.tm.AlType, AlTypes::Weekly);
    // The chosen sound name is stored as a full path under the app folder's sounds.
    EXPECT_EQ(added.mu.wavfile, folder / "app/sounds/bell.wav");
    // Log lines give the account, the browser's address and then the change.
    EXPECT_EQ(log.lines.back(), "Web: anna (192.0.2.7) added bell Assembly");
    const std::string schedule = get("/", login.cookie).body;
    EXPECT_NE(schedule.find("Assembly"), std::string::npos);

    // Weekly with no day ticked gets the wizard's warning and adds nothing, so the count stays at
    // 3.
    Multipart noDays = bellForm(login, "Nothing", "2025-03-03T08:30");
    noDays.field("recur", "weekly");
    EXPECT_NE(postForm("/bells/add", noDays, login).body.find("Warning: No days of week selected."),
              std::string::npos);
    EXPECT_EQ(store->tables().AlarmCount, 3);
}

TEST_F(WebPagesTest, AnEditChangesOnlyTheBellShownAndKeepsWhatTheFormLeavesAsItWas) {
    const Login login = logIn("anna", AdminPassword);
    // The bell is named by both its place and its name. The form shows its stored start, seconds
    // included, with daily selected.
    const WebResponse form = get("/bells/edit?n=2&name=Break", login.cookie);
    EXPECT_NE(form.body.find("value=\"Break\""), std::string::npos);
    EXPECT_NE(form.body.find("value=\"2025-03-01T09:00:00\""), std::string::npos) << form.body;
    EXPECT_NE(form.body.find("<option value=\"daily\" selected>"), std::string::npos);

    Multipart edit = bellForm(login, "Long break", "2025-03-01T09:30:00");
    // n and name say which bell is changed; an "every" of 2 becomes AlXDays.
    edit.field("n", "2").field("name", "Break").field("recur", "daily").field("every", "2");
    EXPECT_EQ(postForm("/bells/edit", edit, login).status, 303);
    const AlRec& changed = store->tables().Alarms[2];
    EXPECT_EQ(changed.alname, "Long break");
    EXPECT_EQ(changed.tm.AlType, AlTypes::Daily);
    EXPECT_EQ(changed.tm.AlXDays, 2);
    // The other bell, at index 1, is untouched.
    EXPECT_EQ(store->tables().Alarms[1].alname, "Morning");
    EXPECT_EQ(log.lines.back(), "Web: anna (192.0.2.7) changed bell Long break");
    // The form of a list seen before the rename names a bell that is gone.
    EXPECT_EQ(postForm("/bells/edit", edit, login).status, 409);
}

TEST_F(WebPagesTest, ASoundUploadedWithABellIsKeptOnlyWhenBothAreAccepted) {
    const Login login = logIn("anna", AdminPassword);
    // Text under a .wav name is refused with 400, and nothing is stored.
    Multipart notSound = bellForm(login, "Odd", "2025-03-01T10:00");
    notSound.file("upload", "odd.wav", "plain text, not a sound");
    const WebResponse refused = postForm("/bells/add", notSound, login);
    EXPECT_EQ(refused.status, 400);
    EXPECT_NE(refused.body.find("is not a sound that can be played"), std::string::npos);

    Multipart trick = bellForm(login, "Trick", "2025-03-01T10:00");
    trick.file("upload", "../../trick.wav", tinyWav());
    EXPECT_EQ(postForm("/bells/add", trick, login).status, 400);

    // A good sound with a bell the wizard refuses is not kept either.
    Multipart past = bellForm(login, "Past", "2025-03-01T06:00");
    past.file("upload", "past.wav", tinyWav());
    EXPECT_EQ(postForm("/bells/add", past, login).status, 400);

    EXPECT_FALSE(std::filesystem::exists(folder / "app/sounds/odd.wav"));
    EXPECT_FALSE(std::filesystem::exists(folder / "trick.wav"));
    EXPECT_FALSE(std::filesystem::exists(folder / "app/sounds/past.wav"));
    EXPECT_EQ(store->tables().AlarmCount, 2);

    // A playable sound with an acceptable bell is saved under its own name in app/sounds, and the
    // new bell points at it.
    Multipart good = bellForm(login, "Fresh", "2025-03-01T10:00");
    good.file("upload", "fresh.wav", tinyWav());
    EXPECT_EQ(postForm("/bells/add", good, login).status, 303);
    EXPECT_EQ(store->tables().Alarms[3].mu.wavfile, folder / "app/sounds/fresh.wav");
}

TEST_F(WebPagesTest, ABellIsDeletedOnlyAfterItsConfirmationAndOnlyTheOneShown) {
    const Login login = logIn("anna", AdminPassword);
    // The GET only asks the question; the count is still 2.
    const WebResponse confirmation = get("/bells/delete?n=2&name=Break", login.cookie);
    EXPECT_NE(confirmation.body.find("Delete the bell “Break”?"), std::string::npos);
    EXPECT_EQ(store->tables().AlarmCount, 2);
    // A list seen before another change names a bell that is no longer in that place.
    EXPECT_EQ(post("/bells/delete", "n=2&name=Morning&csrf=" + login.csrf, login.cookie).status,
              409);
    // The matching place and name delete the bell, leaving 1.
    const WebResponse deleted =
        post("/bells/delete", "n=2&name=Break&csrf=" + login.csrf, login.cookie);
    EXPECT_EQ(deleted.status, 303) << deleted.body;
    EXPECT_EQ(store->tables().AlarmCount, 1);
    EXPECT_EQ(log.lines.back(), "Web: anna (192.0.2.7) deleted bell Break");
}

TEST_F(WebPagesTest, RingNowStopAndEmergencyNameTheAccountAndAddress) {
    const Login login = logIn("anna", AdminPassword);
    // Each action is posted with the CSRF token and answers 200.
    for (const std::string& body : std::vector<std::string>{
             "action=ring&bell=Morning", "action=stop", "action=emergency&kind=lockdown"}) {
        EXPECT_EQ(post("/control", body + "&csrf=" + login.csrf, login.cookie).status, 200);
    }
    // A path is not a bell, though the control interface would play a file by its path.
    EXPECT_NE(post("/control", "action=ring&bell=%2Fetc%2Fpasswd&csrf=" + login.csrf, login.cookie)
                  .body.find("Refused: No bell is named /etc/passwd."),
              std::string::npos);
    // Exactly three calls reached the control, so the refused path never got to it.
    EXPECT_EQ(control.calls,
              (std::vector<std::string>{"ring Morning by Web: anna (192.0.2.7)",
                                        "stop by Web: anna (192.0.2.7)",
                                        "emergency lockdown by Web: anna (192.0.2.7)"}));
}

TEST_F(WebPagesTest, TheStatusPageListsTheZonesThatCannotBeReached) {
    const Login login = logIn("anna", AdminPassword);
    // With no zone unreachable, the list reads "none".
    EXPECT_NE(get("/", login.cookie).body.find("<dd id=\"unreachable-zones\">none</dd>"),
              std::string::npos);
    // Zone texts are HTML-escaped in the page, so "<Gym>" appears as "&lt;Gym&gt;".
    control.unreachable = {"HALL: connection refused", "<Gym>: no stream"};
    const std::string status = get("/", login.cookie).body;
    EXPECT_NE(status.find("<strong>HALL: connection refused</strong>"), std::string::npos);
    EXPECT_NE(status.find("<strong>&lt;Gym&gt;: no stream</strong>"), std::string::npos);
}

TEST_F(WebPagesTest, ACalendarIsImportedAfterItsPreview) {
    const Login login = logIn("anna", AdminPassword);
    // One all-day event on 4 March 2025. DTEND is the following day because an iCalendar end date
    // is exclusive.
    const std::string calendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                                 "X-WR-CALNAME:School\r\nBEGIN:VEVENT\r\nUID:day-1@test\r\n"
                                 "DTSTAMP:20250101T000000Z\r\nDTSTART;VALUE=DATE:20250304\r\n"
                                 "DTEND;VALUE=DATE:20250305\r\nSUMMARY:Teacher day\r\n"
                                 "END:VEVENT\r\nEND:VCALENDAR\r\n";
    Multipart upload;
    upload.field("csrf", login.csrf).file("calendar", "school.ics", calendar);
    // The upload only previews: the event is listed, yet ExCnt stays 0.
    const WebResponse preview = postForm("/holidays/import", upload, login);
    EXPECT_EQ(preview.status, 200);
    EXPECT_NE(preview.body.find("Teacher day"), std::string::npos) << preview.body;
    EXPECT_EQ(store->tables().gExList.ExCnt, 0);

    // Confirming stores the previewed holiday at index 1 and redirects.
    EXPECT_EQ(post("/holidays/import/confirm", "csrf=" + login.csrf, login.cookie).status, 303);
    ASSERT_EQ(store->tables().gExList.ExCnt, 1);
    EXPECT_EQ(store->tables().gExList.ExEntry[1].ExName, "Teacher day");
    EXPECT_NE(get("/holidays", login.cookie).body.find("Teacher day"), std::string::npos);
    // A second confirmation has no preview waiting.
    EXPECT_NE(post("/holidays/import/confirm", "csrf=" + login.csrf, login.cookie)
                  .body.find("no preview is waiting"),
              std::string::npos);
}

TEST_F(WebPagesTest, AHolidayIsAddedWithTheExceptionWizardsChecksAndMessages) {
    const Login login = logIn("anna", AdminPassword);
    // Every post carries the token, appended after the fields.
    const std::string token = "&csrf=" + login.csrf;
    // An empty date list, a daily range ending before it starts and a month 13 each get the
    // wizard's message and add nothing.
    EXPECT_NE(post("/holidays/add", "kind=dates&name=Nothing&dates=" + token, login.cookie)
                  .body.find("Please select at least one date to exclude"),
              std::string::npos);
    EXPECT_NE(post("/holidays/add", "kind=daily&from=14:00&to=13:00" + token, login.cookie)
                  .body.find("Warning: End time is before start time"),
              std::string::npos);
    EXPECT_NE(post("/holidays/add", "kind=dates&dates=2025-13-01" + token, login.cookie)
                  .body.find("Dates are written YYYY-MM-DD"),
              std::string::npos);
    EXPECT_EQ(store->tables().gExList.ExCnt, 0);

    // "%2C+" decodes to ", ", so the two dates make one holiday of two days.
    EXPECT_EQ(post("/holidays/add",
                   "kind=dates&name=Winter+break&dates=2025-12-22%2C+2025-12-23" + token,
                   login.cookie)
                  .status,
              303);
    // Weekly on day0 and day6 with no name is stored under the name "Weekly".
    EXPECT_EQ(post("/holidays/add", "kind=weekly&day0=on&day6=on" + token, login.cookie).status,
              303);
    // A reference into the store, so it reflects later deletions without being read again.
    const ExList& list = store->tables().gExList;
    ASSERT_EQ(list.ExCnt, 2);
    EXPECT_EQ(list.ExEntry[1].ExName, "Winter break");
    EXPECT_EQ(list.ExEntry[1].ExDayCnt, 2);
    EXPECT_EQ(list.ExEntry[2].ExName, "Weekly");
    EXPECT_EQ(log.lines.back(), "Web: anna (192.0.2.7) added holiday Weekly");

    // Deleted as the list showed it; a list seen before another change deletes nothing.
    const std::string first = ExceptionListLines(list)[0];
    EXPECT_EQ(post("/holidays/delete", "n=2&line=" + first + token, login.cookie).status, 200);
    EXPECT_EQ(list.ExCnt, 2);
    // With n=1 the line matches and the entry is removed; the remaining holiday moves up to index
    // 1.
    EXPECT_EQ(post("/holidays/delete", "n=1&line=" + first + token, login.cookie).status, 303);
    ASSERT_EQ(list.ExCnt, 1);
    EXPECT_EQ(list.ExEntry[1].ExName, "Weekly");
}

TEST(WebAccountsFile, KeepsOnlyArgon2idHashesInAFileOnlyItsOwnerReads) {
    tintora::test::TempFolder folder;
    WebAccounts accounts(folder / "users");
    accounts.put({"anna", WebRole::Admin, hashPassword("s3cret-pass")});
    ASSERT_EQ(accounts.save(), 0);
    // The permission bits must read 0600: read and write for the owner alone.
    struct stat info {};
    ASSERT_EQ(::stat((folder / "users").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string text = readWholeFile(folder / "users").bytes.value_or("");
    // Each line gives the name and role, then the argon2id hash; the plain password appears
    // nowhere in the file.
    EXPECT_TRUE(text.starts_with("anna admin $argon2id$")) << text;
    EXPECT_EQ(text.find("s3cret-pass"), std::string::npos);

    WebAccounts read(folder / "users");
    ASSERT_TRUE(read.load());
    // Name and password are both compared case by case, so one changed letter in either fails.
    EXPECT_EQ(read.check("anna", "s3cret-pass"), WebRole::Admin);
    EXPECT_EQ(read.check("anna", "s3cret-pasS"), std::nullopt);
    EXPECT_EQ(read.check("Anna", "s3cret-pass"), std::nullopt);
    // A name with a space, one with a path step, and an empty name are all refused.
    EXPECT_FALSE(validAccountName("a b"));
    EXPECT_FALSE(validAccountName("../x"));
    EXPECT_FALSE(validAccountName(""));
}

TEST(WebFormsAndAddresses, AreReadAsBrowsersAndAdminsWriteThem) {
    // '+' decodes to a space, percent escapes decode to their bytes, and a key without '=' gets an
    // empty value.
    EXPECT_EQ(parseUrlEncoded("a=1+2&b=%3C%2F%3E&c"),
              (std::map<std::string, std::string>{{"a", "1 2"}, {"b", "</>"}, {"c", ""}}));
    // A multipart body with no closing boundary, and a content type that is not a form, both give
    // no form.
    EXPECT_FALSE(parseForm("multipart/form-data; boundary=x", "--x\r\nbroken").has_value());
    EXPECT_FALSE(parseForm("text/plain", "a=1").has_value());
    const std::optional<ListenAddress> v4 = parseListenAddress("192.168.1.5:8443");
    ASSERT_TRUE(v4);
    EXPECT_EQ(v4->host, "192.168.1.5");
    EXPECT_EQ(v4->port, 8443);
    // An IPv6 host is written in brackets, and the brackets are dropped from host.
    EXPECT_EQ(parseListenAddress("[::1]:443")->host, "::1");
    // Refused: no host, an empty host, port 0, a port above 65535, an IPv6 address without
    // brackets, and a port that is not a number.
    for (const char* wrong : {"8443", ":8443", "host:0", "host:65536", "::1:443", "a:b"}) {
        EXPECT_FALSE(parseListenAddress(wrong)) << wrong;
    }
}

} // namespace
} // namespace tintora::web::test
