// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's requests answered: login, sessions, CSRF, roles and headers.
#include "web/web_app.h"

#include "core/files.h"
#include "core/moment_text.h"
#include "web/html.h"

#include <sys/stat.h>

namespace tintora::web {
namespace {

// handle puts these in front of every response's own headers, errors and redirects included; the
// policy allows only the site's own scripts, styles and images and no framing, and HTTPS is asked
// for 31536000 seconds, one year.
const std::vector<std::pair<std::string, std::string>> SecurityHeaders = {
    {"Content-Security-Policy",
     "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self'; "
     "object-src 'none'; base-uri 'none'; form-action 'self'; frame-ancestors 'none'"},
    {"X-Frame-Options", "DENY"},
    {"Referrer-Policy", "no-referrer"},
    {"X-Content-Type-Options", "nosniff"},
    {"Strict-Transport-Security", "max-age=31536000"},
    {"Cache-Control", "no-store"},
};

// Splits the Cookie header on ';', drops leading spaces and returns the value of the first pair
// whose name is exactly `name`: "a=1; sid=xyz" with "sid" gives "xyz", and "sidx=1" does not
// match. No such pair gives an empty text.
std::string cookieValue(const std::string& header, const std::string& name) {
    std::size_t at = 0;
    while (at < header.size()) {
        std::size_t end = header.find(';', at);
        if (end == std::string::npos) {
            end = header.size();
        }
        std::string pair = header.substr(at, end - at);
        pair.erase(0, pair.find_first_not_of(' '));
        if (pair.starts_with(name + "=")) {
            return pair.substr(name.size() + 1);
        }
        at = end + 1;
    }
    return {};
}

// With `expire` the cookie is sent empty with Max-Age=0, which makes the browser drop it;
// SameSite=Strict keeps it off requests started from other sites.
std::string sessionCookie(const std::string& token, bool expire = false) {
    return std::string(SessionCookie) + "=" + token +
           "; Path=/; Secure; HttpOnly; SameSite=Strict" + (expire ? "; Max-Age=0" : "");
}

// A change sent from another site's page is refused even before its CSRF token is looked at:
// browsers say where a request comes from in Sec-Fetch-Site, older ones in Origin. With
// "Referrer-Policy: no-referrer" a browser sends "Origin: null" for the site's own forms.
bool sameOrigin(const WebRequest& request) {
    const std::string site = request.header("sec-fetch-site");
    // "none" is a request the user started by typing or a bookmark; "same-site" and "cross-site"
    // are both refused.
    if (!site.empty() && site != "same-origin" && site != "none") {
        return false;
    }
    const std::string origin = request.header("origin");
    return origin.empty() || origin == "null" || origin == "https://" + request.header("host");
}

WebResponse htmlResponse(int status, std::string body) {
    WebResponse response;
    response.status = status;
    response.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
    response.body = std::move(body);
    return response;
}

} // namespace

// Sessions and the login guard share the clock of `parts`. The frame is read once here; without
// page.html a plain frame still shows the title, nav and content.
WebApp::WebApp(const WebAppParts& parts)
    : parts_(parts)
    , accounts_(parts.accountsPath)
    , sessions_(parts.clock)
    , guard_(parts.clock) {
    const WholeFile frame = readWholeFile(parts_.pagesDir + "/page.html", 1024 * 1024);
    frame_ = frame.bytes.value_or(
        "<!DOCTYPE html><title>{{title}}</title><p>The page files are missing.</p>{{nav}}"
        "{{content}}");
    reloadAccountsIfChanged();
}

WebResponse WebApp::handle(const WebRequest& request) {
    // An oversized body gets 413 before routing, so no part of it is parsed.
    WebResponse response = request.body.size() > MaxBodyBytes
                               ? htmlResponse(413, "<!DOCTYPE html><p>Too large.</p>")
                               : route(request);
    // Inserted at the front, so these headers come before the route's own.
    response.headers.insert(response.headers.begin(), SecurityHeaders.begin(),
                            SecurityHeaders.end());
    return response;
}

// Reloads the accounts file when its modification time differs from the last one seen, or when it
// is missing; returns whether the load succeeded. Sessions of accounts that changed are closed
// after the reload.
bool WebApp::reloadAccountsIfChanged() {
    struct stat info {};
    const bool exists = ::stat(parts_.accountsPath.c_str(), &info) == 0;
    // A missing file gets a zero stamp, and the `exists` test makes a missing file reload on each
    // call.
    const std::timespec stamp = exists ? info.st_mtim : std::timespec{};
    if (stamp.tv_sec == accountsStamp_.tv_sec && stamp.tv_nsec == accountsStamp_.tv_nsec &&
        exists) {
        return true;
    }
    // A copy is needed, because load clears the list that accounts() refers to.
    const std::vector<WebAccount> before = accounts_.accounts();
    const bool loaded = accounts_.load();
    accountsStamp_ = stamp;
    // A removed account, a new password or another role ends the account's sessions.
    for (const WebAccount& old : before) {
        const WebAccount* now = accounts_.find(old.name);
        if (!now || now->hash != old.hash || now->role != old.role) {
            sessions_.closeAccount(old.name);
        }
    }
    return loaded;
}

// 303 makes the browser follow with a GET, so reloading the next page does not send the form
// again.
WebResponse WebApp::redirect(const std::string& to) {
    WebResponse response;
    response.status = 303;
    response.headers.emplace_back("Location", to);
    return response;
}

// The file is read from the pages folder on each request, up to 1 MiB; a file that cannot be read
// gives 404.
WebResponse WebApp::staticFile(const std::string& name, const std::string& type) const {
    const WholeFile file = readWholeFile(parts_.pagesDir + "/" + name, 1024 * 1024);
    if (!file.bytes) {
        return htmlResponse(404, "<!DOCTYPE html><p>Not found.</p>");
    }
    WebResponse response;
    response.headers.emplace_back("Content-Type", type);
    response.body = *file.bytes;
    return response;
}

WebResponse WebApp::loginPage(const std::string& problem, int status) const {
    std::string content = "<h1>Log in</h1>";
    if (!problem.empty()) {
        content += "<p class=\"problem\" role=\"alert\">" + escapeHtml(problem) + "</p>";
    }
    content += "<form method=\"post\" action=\"/login\" class=\"login\">"
               "<label for=\"name\">Name</label>"
               "<input id=\"name\" name=\"name\" autocomplete=\"username\" required autofocus>"
               "<label for=\"password\">Password</label>"
               "<input id=\"password\" name=\"password\" type=\"password\" "
               "autocomplete=\"current-password\" required>"
               "<button type=\"submit\">Log in</button></form>";
    // The login page has an empty nav, since there is no session to show or log out of.
    return htmlResponse(status, fillPage(frame_, "Tintora: log in", "", content));
}

WebResponse WebApp::login(const WebRequest& request) {
    // The origin check comes before the lockout and the password check, so a form from another
    // site never counts as a failed login.
    if (!sameOrigin(request)) {
        return loginPage("This login came from another site's page.", 403);
    }
    const std::string& address = request.address;
    // A locked address is refused before the password is checked, so guesses during the lock
    // neither succeed nor extend it.
    if (const std::optional<std::int64_t> until = guard_.lockedUntil(address)) {
        const TDateTime utcEnd = fromMillis(*until);
        // The lock end is UTC; adding its distance from the UTC now to the local now gives the
        // local time shown in the message.
        const TDateTime localEnd = parts_.clock.now() + (utcEnd - parts_.clock.utcNow());
        return loginPage("Too many failed logins from your address: try again after " +
                             MomentText(localEnd) + ".",
                         429);
    }
    const std::optional<FormData> form = parseForm(request.header("content-type"), request.body);
    // Reloaded before the check, so a password changed in the file counts at once.
    reloadAccountsIfChanged();
    const std::string name = form ? form->field("name") : std::string();
    const std::optional<WebRole> role =
        form ? accounts_.check(name, form->field("password")) : std::nullopt;
    if (!role) {
        // The name is not logged: a password typed into the wrong field would land in the log.
        parts_.log.WriteLog("Web: failed login from " + address);
        // failed returns true only on the failure that starts the lock, so the lock is logged
        // once.
        if (guard_.failed(address)) {
            parts_.log.WriteLog("Web: " + std::to_string(FailuresBeforeLock) +
                                " failed logins from " + address + ": locked out for " +
                                std::to_string(LockMillis / 60000) + " minutes");
        }
        return loginPage("The name or the password is wrong.", 401);
    }
    // Success clears the address's failure count.
    guard_.succeeded(address);
    // The token goes only into the cookie, and the redirect then loads the Status page with it.
    const std::string token = sessions_.open(name, *role);
    parts_.log.WriteLog("Web: " + name + " logged in from " + address);
    WebResponse response = redirect("/");
    response.headers.emplace_back("Set-Cookie", sessionCookie(token));
    return response;
}

// Reached only through a POST that passed the origin and CSRF checks in route, so another site's
// page cannot log a user out.
WebResponse WebApp::logout(Visit& visit) {
    parts_.log.WriteLog("Web: " + visit.session.account + " logged out from " +
                        visit.request.address);
    sessions_.close(visit.token);
    WebResponse response = redirect("/login");
    // The cookie is also expired, so the browser stops sending the closed session's token.
    response.headers.emplace_back("Set-Cookie", sessionCookie("", true));
    return response;
}

std::string WebApp::csrfField(const Visit& visit) const {
    // Every form on a logged-in page carries the session's CSRF token in this field, and route
    // checks it on every POST.
    return "<input type=\"hidden\" name=\"csrf\" value=\"" + visit.session.csrf + "\">";
}

WebResponse WebApp::page(const Visit& visit, const std::string& title, const std::string& content,
                         int status) const {
    // The account name is escaped; logging out is a form, so it is a POST that carries the token.
    const std::string nav = "<nav><a href=\"/\">Status</a><a href=\"/bells\">Bells</a>"
                            "<a href=\"/holidays\">Holidays</a><a href=\"/control\">Ring now</a>"
                            "<a href=\"/log\">Log</a><form method=\"post\" action=\"/logout\">" +
                            csrfField(visit) + "<button type=\"submit\">Log out " +
                            escapeHtml(visit.session.account) + "</button></form></nav>";
    return htmlResponse(status, fillPage(frame_, "Tintora: " + title, nav, content));
}

WebResponse WebApp::messagePage(const Visit& visit, const std::string& title,
                                const std::string& message, int status) const {
    // Both the title and the message are escaped before they go into the page.
    return page(visit, title,
                "<h1>" + escapeHtml(title) + "</h1><p class=\"problem\" role=\"alert\">" +
                    escapeHtml(message) + "</p>",
                status);
}

// The order matters: the method check, then the style sheet and login that need no session, then
// the session, then the origin and CSRF checks for every POST, then the Admin role for every
// change except logout.
WebResponse WebApp::route(const WebRequest& request) {
    const std::string& path = request.path;
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    if (!get && !post) {
        return htmlResponse(405, "<!DOCTYPE html><p>Method not allowed.</p>");
    }
    // The style sheet needs no session, so the login page is styled too.
    if (get && path == "/style.css") {
        return staticFile("style.css", "text/css; charset=utf-8");
    }
    if (path == "/login") {
        return post ? login(request) : loginPage({});
    }
    // Reloaded before the session lookup, so the sessions of a removed or changed account are
    // already closed when the cookie is looked up.
    reloadAccountsIfChanged();
    const std::string token = cookieValue(request.header("cookie"), SessionCookie);
    WebSession* session = sessions_.find(token);
    if (!session) {
        return redirect("/login");
    }
    // `by` names the account and address in this visit's log lines.
    Visit visit{
        request, *session, token, {}, "Web: " + session->account + " (" + request.address + ")"};
    if (get) {
        // Query parameters are put where posted fields go, so the pages read `visit.form` for GET
        // and POST alike.
        visit.form.fields = request.query;
        if (path == "/") {
            return statusPage(visit);
        }
        if (path == "/bells") {
            return bellsPage(visit);
        }
        if (path == "/bells/add") {
            return bellForm(visit, 0, {});
        }
        if (path == "/bells/edit") {
            return bellForm(visit, bellNamed(visit.form), {});
        }
        if (path == "/bells/delete") {
            return deleteConfirmation(visit);
        }
        if (path == "/holidays") {
            return holidaysPage(visit, {});
        }
        if (path == "/control") {
            return controlPage(visit, {});
        }
        if (path == "/log") {
            return logPage(visit);
        }
        return messagePage(visit, "Not found", "There is no such page.", 404);
    }

    std::optional<FormData> form = parseForm(request.header("content-type"), request.body);
    // Every POST, logout included, needs a parsed form, a same-origin request and the session's
    // own CSRF token, or nothing is done.
    if (!form || !sameOrigin(request) || !sameSecret(form->field("csrf"), session->csrf)) {
        parts_.log.WriteLog(visit.by + ": a change without its page's token was refused");
        return messagePage(visit, "Refused",
                           "This change did not come from this site's own page: nothing was "
                           "changed.",
                           403);
    }
    visit.form = std::move(*form);
    if (path == "/logout") {
        return logout(visit);
    }
    // A Viewer may log out, but no other POST reaches a change.
    if (session->role != WebRole::Admin) {
        return messagePage(visit, "Refused",
                           "Your account may look but not change: nothing was changed.", 403);
    }
    if (path == "/bells/add" || path == "/bells/edit") {
        return saveBell(visit);
    }
    if (path == "/bells/switch") {
        return switchBell(visit);
    }
    if (path == "/bells/delete") {
        return deleteBell(visit);
    }
    if (path == "/holidays/add") {
        return addHoliday(visit);
    }
    if (path == "/holidays/delete") {
        return deleteHoliday(visit);
    }
    if (path == "/holidays/import") {
        return previewImport(visit);
    }
    if (path == "/holidays/import/confirm") {
        return confirmImport(visit);
    }
    if (path == "/control") {
        return control(visit);
    }
    return messagePage(visit, "Not found", "There is no such page.", 404);
}

} // namespace tintora::web
