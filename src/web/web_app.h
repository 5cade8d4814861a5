// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's requests answered: login, sessions, CSRF, roles, headers, and the pages.
#pragma once

#include "core/bell_store.h"
#include "core/clock.h"
#include "core/log_sink.h"
#include "web/form_data.h"
#include "web/login_guard.h"
#include "web/web_accounts.h"
#include "web/web_control.h"
#include "web/web_sessions.h"
#include "web/web_types.h"

#include <ctime>
#include <string>

namespace tintora::web {

struct WebAppParts {
    BellStore& store; // the shared store: every change of bells and holidays goes through it
    const Clock& clock;
    LogSink& log;
    WebControl& control;
    std::string accountsPath;
    std::string pagesDir;   // the installed page files: page.html, style.css
    std::string appDir;     // the program folder: its sounds and log folders
    std::string scratchDir; // private (0700): a calendar between its preview and its import
};

inline constexpr const char* SessionCookie = "__Host-tintora";
// A body above this is refused before it is looked at.
inline constexpr std::size_t MaxBodyBytes = 11 * 1024 * 1024;

class WebApp {
public:
    explicit WebApp(const WebAppParts& parts);

    // Every answer carries the security headers; a change needs a session of an admin and its
    // CSRF token; a request without a live session is sent to the login page.
    WebResponse handle(const WebRequest& request);

private:
    struct Visit {
        const WebRequest& request;
        WebSession& session;
        std::string token;
        FormData form;
        std::string by; // "Web: NAME (ADDRESS)"
    };

    WebResponse route(const WebRequest& request);
    WebResponse staticFile(const std::string& name, const std::string& type) const;
    WebResponse loginPage(const std::string& problem, int status = 200) const;
    WebResponse login(const WebRequest& request);
    WebResponse logout(Visit& visit);
    bool reloadAccountsIfChanged();
    WebResponse page(const Visit& visit, const std::string& title, const std::string& content,
                     int status = 200) const;
    WebResponse messagePage(const Visit& visit, const std::string& title,
                            const std::string& message, int status) const;
    static WebResponse redirect(const std::string& to);
    std::string csrfField(const Visit& visit) const;

    WebResponse statusPage(const Visit& visit) const;
    WebResponse bellsPage(const Visit& visit) const;
    WebResponse bellForm(const Visit& visit, int number, const std::string& problem) const;
    WebResponse saveBell(Visit& visit);
    WebResponse switchBell(Visit& visit);
    WebResponse deleteConfirmation(const Visit& visit) const;
    WebResponse deleteBell(Visit& visit);
    WebResponse holidaysPage(const Visit& visit, const std::string& message) const;
    WebResponse addHoliday(Visit& visit);
    WebResponse deleteHoliday(Visit& visit);
    WebResponse previewImport(Visit& visit);
    WebResponse confirmImport(Visit& visit);
    WebResponse controlPage(const Visit& visit, const std::string& message) const;
    WebResponse control(Visit& visit);
    WebResponse logPage(const Visit& visit) const;

    // The bell the form names by number and name, as the list showed it; 0 when it has gone.
    int bellNamed(const FormData& form) const;
    std::string soundsDir() const;

    WebAppParts parts_;
    std::string frame_;
    WebAccounts accounts_;
    std::timespec accountsStamp_{};
    WebSessions sessions_;
    LoginGuard guard_;
};

} // namespace tintora::web
