// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's Status, Ring now and Log pages.
#include "core/moment_text.h"
#include "core/schedule_builder.h"
#include "runtime/emergency_tones.h"
#include "shell/log_review.h"
#include "shell/log_writer.h"
#include "web/html.h"
#include "web/log_tail.h"
#include "web/web_app.h"

namespace tintora::web {

// The tables are copied so that BuildSchedule fills the schedule of the copy without changing the
// shared store. Later sections read that copy.
WebResponse WebApp::statusPage(const Visit& visit) const {
    BellTables tables = parts_.store.tables();
    BuildSchedule(tables, parts_.clock, 40);
    std::string content = "<h1>Status</h1><dl><dt>Bells rung by</dt><dd id=\"ringer\">" +
                          escapeHtml(parts_.control.ringer()) + "</dd>";
    // The log review covers the 24 hours before the clock's now, which the "Problems" section
    // below shows.
    const LogReview review =
        reviewLog(logFolder(parts_.appDir), fromMillis(toMillis(parts_.clock.now()) - MillisPerDay),
                  parts_.store.tables());
    content += "<dt>Last bell</dt><dd id=\"last-bell\">";
    if (!review.lastBell) {
        content += "none in the log";
    } else {
        const LoggedBell& bell = *review.lastBell;
        content +=
            escapeHtml(MomentText(bell.start.moment) + "  " + bell.name + "  " + bell.soundFile +
                       "  ") +
            (bell.failure ? "<strong>did not sound: " + escapeHtml(bell.failure->text) + "</strong>"
                          : std::string("sounded"));
    }
    content += "</dd><dt>Clock</dt><dd id=\"clock\">";
    // Only the newest log line containing "System time " is wanted. An empty result means no such
    // line is in the recent log.
    const std::vector<std::string> synch = logTail(logFolder(parts_.appDir), "System time ", 1);
    content +=
        synch.empty() ? "no update from a time server in the recent log" : escapeHtml(synch.back());
    content += "</dd><dt>Unreachable zones</dt><dd id=\"unreachable-zones\">";
    const std::vector<std::string> unreachable = parts_.control.unreachableZones();
    // "none" appears only for an empty list; otherwise each zone is shown in bold on its own line.
    if (unreachable.empty()) {
        content += "none";
    }
    for (const std::string& zone : unreachable) {
        content += "<strong>" + escapeHtml(zone) + "</strong><br>";
    }
    content += "</dd></dl><h2>Problems of the last 24 hours</h2>";
    if (review.problems.empty()) {
        content += "<p id=\"problems\">none</p>";
    } else {
        content += "<ul id=\"problems\">";
        for (const LoggedEntry& problem : review.problems) {
            content +=
                "<li>" + escapeHtml(MomentText(problem.moment) + "  " + problem.text) + "</li>";
        }
        content += "</ul>";
    }
    content += "<h2>Next bells</h2><table id=\"schedule\"><thead><tr><th>#</th><th>When</th>"
               "<th>Bell</th></tr></thead><tbody>";
    // Schedule entries run from 1 to SchedCount; each one's alnumber picks the bell in Alarms,
    // whose name is shown.
    for (std::int32_t n = 1; n <= tables.SchedCount; ++n) {
        const AlarmSchedT& entry = tables.AlarmSched[static_cast<std::size_t>(n)];
        content += "<tr><td>" + std::to_string(n) + "</td><td>" +
                   escapeHtml(MomentText(entry.altime)) + "</td><td>" +
                   escapeHtml(tables.Alarms[static_cast<std::size_t>(entry.alnumber)].alname) +
                   "</td></tr>";
    }
    content += "</tbody></table>";
    return page(visit, "Status", content);
}

// The message is shown to every visitor, but the forms only to an Admin session. A Viewer gets the
// page with a single explanatory line.
WebResponse WebApp::controlPage(const Visit& visit, const std::string& message) const {
    std::string content = "<h1>Ring now</h1>";
    if (!message.empty()) {
        content += "<p class=\"message\" role=\"status\">" + escapeHtml(message) + "</p>";
    }
    if (visit.session.role != WebRole::Admin) {
        return page(visit, "Ring now", content + "<p>Your account may look but not ring.</p>");
    }
    const BellTables& tables = parts_.store.tables();
    // Each form carries the session's CSRF field, so each of the three kinds of form posts with
    // it.
    content += "<form method=\"post\" action=\"/control\">" + csrfField(visit) +
               "<input type=\"hidden\" name=\"action\" value=\"ring\">"
               "<label for=\"bell\">Bell</label><select id=\"bell\" name=\"bell\">";
    // Bells are numbered from 1 to AlarmCount. The option value is the escaped name, which the
    // browser unescapes, so the posted value compares equal to alname in control().
    for (std::int32_t n = 1; n <= tables.AlarmCount; ++n) {
        const std::string name = escapeHtml(tables.Alarms[static_cast<std::size_t>(n)].alname);
        content += "<option value=\"" + name + "\">" + name + "</option>";
    }
    content += "</select><button type=\"submit\" id=\"ring-now\">Ring now</button></form>"
               "<form method=\"post\" action=\"/control\">" +
               csrfField(visit) +
               "<input type=\"hidden\" name=\"action\" value=\"stop\">"
               "<button type=\"submit\" id=\"stop\">Stop</button></form>"
               "<h2>Emergency tones</h2>";
    // One small form per emergency tone, each posting its kind as a hidden field.
    for (const EmergencyTone& tone : emergencyTones()) {
        content += "<form method=\"post\" action=\"/control\">" + csrfField(visit) +
                   "<input type=\"hidden\" name=\"action\" value=\"emergency\">"
                   "<input type=\"hidden\" name=\"kind\" value=\"" +
                   escapeHtml(tone.kind) + "\"><button type=\"submit\" class=\"emergency\">" +
                   escapeHtml(tone.kind) + "</button></form>";
    }
    return page(visit, "Ring now", content);
}

// The posted action picks the request. Each branch leaves problem empty on success, and done holds
// the text shown then.
WebResponse WebApp::control(Visit& visit) {
    const std::string action = visit.form.field("action");
    std::string problem;
    std::string done;
    if (action == "ring") {
        // Only a bell of the list: the control interface would also take a file's path.
        const std::string bell = visit.form.field("bell");
        const BellTables& tables = parts_.store.tables();
        bool known = false;
        // A plain scan; known becomes true once any bell's name equals the posted text exactly.
        for (std::int32_t n = 1; n <= tables.AlarmCount; ++n) {
            known = known || tables.Alarms[static_cast<std::size_t>(n)].alname == bell;
        }
        // An unknown name is refused here, and ringNow is never called with it.
        problem = known ? parts_.control.ringNow(bell, visit.by) : "No bell is named " + bell + ".";
        // Set on every path, but shown only when problem stayed empty.
        done = "Ringing " + bell + ".";
    } else if (action == "stop") {
        parts_.control.stop(visit.by);
        done = "Stopped.";
    } else if (action == "emergency") {
        const std::string kind = visit.form.field("kind");
        // The kind is not checked here; the control's answer alone decides whether it is refused.
        problem = parts_.control.startEmergency(kind, visit.by);
        done = "Sounding " + kind + ".";
    } else {
        // A missing or unrecognised action also lands here.
        problem = "Unknown request.";
    }
    // For example, a control answer "busy" shows "Refused: busy"; an empty one shows the done
    // text.
    return controlPage(visit, problem.empty() ? done : "Refused: " + problem);
}

WebResponse WebApp::logPage(const Visit& visit) const {
    // The search comes from the query field q and is echoed back into the box, escaped.
    const std::string search = visit.form.field("q");
    // At most 300 log lines matching the search are shown, each escaped inside the pre block.
    const std::vector<std::string> lines = logTail(logFolder(parts_.appDir), search, 300);
    std::string content = "<h1>Log</h1><form method=\"get\" action=\"/log\" role=\"search\">"
                          "<label for=\"q\">Search</label><input id=\"q\" name=\"q\" value=\"" +
                          escapeHtml(search) +
                          "\"><button type=\"submit\">Search</button></form><pre id=\"log\">";
    for (const std::string& line : lines) {
        content += escapeHtml(line) + "\n";
    }
    content += "</pre>";
    return page(visit, "Log", content);
}

} // namespace tintora::web
