// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's bell list, bell form, switch and delete: through the wizard's checks and the
// store.
#include "cli/bell_wizard_walk.h"
#include "core/kept_messages.h"
#include "editors/bell_record_builder.h"
#include "web/bell_form.h"
#include "web/html.h"
#include "web/sound_upload.h"
#include "web/web_app.h"

#include <algorithm>
#include <dirent.h>
#include <unistd.h>

namespace tintora::web {
namespace {

// Shows the word for the Repeats column: a bell whose end type is Individual reads "once" whatever
// its AlType, any other bell reads the word for its AlType, and an AlType outside these cases
// leaves the cell empty.
const char* kindWord(const AlRec& bell) {
    if (bell.tm.AlEndType == AlarmRepTypes::Individual) {
        return "once";
    }
    switch (bell.tm.AlType) {
    case AlTypes::Minute:
        return "minutes";
    case AlTypes::Hourly:
        return "hourly";
    case AlTypes::Daily:
        return "daily";
    case AlTypes::Weekly:
        return "weekly";
    case AlTypes::Monthly:
        return "monthly";
    case AlTypes::Select:
        return "dates";
    case AlTypes::Annually:
        return "annually";
    }
    return "";
}

// Keeps the text after the last '/', or the whole text when there is none: "/a/sounds/bell.wav"
// gives "bell.wav", "bell.wav" stays "bell.wav", and a path ending in '/' gives "".
std::string baseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The sounds of the program's sounds folder, by name.
std::vector<std::string> soundNames(const std::string& folder) {
    // Keeps only the entries for which soundNameProblem finds nothing to object to. A folder that
    // cannot be opened gives an empty list, so the form then offers no sound and a save must
    // upload one.
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (soundNameProblem(name).empty()) {
                names.push_back(name);
            }
        }
        ::closedir(dir);
    }
    // Sorted so the options keep a stable order. readdir returns entries in no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

// Joins with single spaces and no leading or trailing space: {"A.", "B."} gives "A. B.", and an
// empty list gives "".
std::string joined(const std::vector<std::string>& texts) {
    std::string text;
    for (const std::string& t : texts) {
        text += (text.empty() ? "" : " ") + t;
    }
    return text;
}

// Index 0 is Sunday, matching the form fields day0 to day6 and the index into pages.weekdays.
const char* const WeekdayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

} // namespace

// Plain concatenation, so appDir must end in a separator: "/opt/t/" gives "/opt/t/sounds". Callers
// add their own "/" before a file name.
std::string WebApp::soundsDir() const {
    return parts_.appDir + "sounds";
}

// Alarms is addressed from 1 to AlarmCount. atoi gives 0 for a missing or non-numeric field, which
// fails the range test. The name check catches a list that has shifted since it was shown: if the
// page showed bell 3 as "Lunch" and bell 2 was deleted since, Alarms[3] now holds another name and
// the answer is 0.
int WebApp::bellNamed(const FormData& form) const {
    const BellTables& tables = parts_.store.tables();
    const int number = std::atoi(form.field("n").c_str());
    if (number < 1 || number > tables.AlarmCount ||
        tables.Alarms[static_cast<std::size_t>(number)].alname != form.field("name")) {
        return 0;
    }
    return number;
}

// Every session sees the table, but only an admin gets the Add link and the Change column. The
// handlers behind those links still need an admin session themselves.
WebResponse WebApp::bellsPage(const Visit& visit) const {
    const BellTables& tables = parts_.store.tables();
    const bool admin = visit.session.role == WebRole::Admin;
    std::string content = "<h1>Bells</h1>";
    if (admin) {
        content += "<p><a class=\"button\" href=\"/bells/add\" id=\"add-bell\">Add a bell</a></p>";
    }
    content += "<table id=\"bells\"><thead><tr><th>#</th><th>On</th><th>Name</th><th>Repeats</th>"
               "<th>Sound</th>" +
               std::string(admin ? "<th>Change</th>" : "") + "</tr></thead><tbody>";
    // Rows are numbered as the store holds them, and each change link carries both that number and
    // the name, so bellNamed can notice a list that moved.
    for (std::int32_t n = 1; n <= tables.AlarmCount; ++n) {
        const AlRec& bell = tables.Alarms[static_cast<std::size_t>(n)];
        const std::string number = std::to_string(n);
        const std::string name = escapeHtml(bell.alname);
        // "&amp;" because the query sits inside an href attribute. The name is URL-encoded so
        // spaces or '&' in it survive the round trip to bellNamed.
        const std::string which = "n=" + number + "&amp;name=" + urlEncode(bell.alname);
        content += "<tr><td>" + number + "</td><td>" + (bell.enabled ? "on" : "off") + "</td><td>" +
                   name + "</td><td>" + kindWord(bell) + "</td><td>" +
                   escapeHtml(baseName(bell.mu.wavfile)) + "</td>";
        if (admin) {
            // The switch form posts the opposite of the bell's present state: on=0 for a bell that
            // is on, on=1 for one that is off.
            content += "<td><form method=\"post\" action=\"/bells/switch\">" + csrfField(visit) +
                       "<input type=\"hidden\" name=\"n\" value=\"" + number +
                       "\"><input type=\"hidden\" name=\"name\" value=\"" + name +
                       "\"><input type=\"hidden\" name=\"on\" value=\"" +
                       (bell.enabled ? "0" : "1") + "\"><button type=\"submit\" id=\"switch-" +
                       number + "\">" + (bell.enabled ? "Switch off" : "Switch on") +
                       "</button></form> <a href=\"/bells/edit?" + which +
                       "\">Edit</a> "
                       "<a href=\"/bells/delete?" +
                       which + "\">Delete</a></td>";
        }
        content += "</tr>";
    }
    content += "</tbody></table>";
    return page(visit, "Bells", content);
}

// Serves both the first showing of the add and edit pages and the redisplay after a refused save.
// Which of the two it builds is decided by the request path, not by number. Each field prefers the
// posted value, so what was typed survives a refusal. Otherwise it takes the value from the stored
// bell, or the defaults for a new bell.
WebResponse WebApp::bellForm(const Visit& visit, int number, const std::string& problem) const {
    const BellTables& tables = parts_.store.tables();
    const bool editing = visit.request.path == "/bells/edit";
    // An edit for a bell that bellNamed could not match (number 0) gets a 404 instead of a form.
    if (editing && number == 0) {
        return messagePage(visit, "Bells", "That bell is no longer in the list.", 404);
    }
    const TDateTime now = parts_.clock.now();
    BellWizardPages pages =
        editing ? LoadBellPages(tables.Alarms[static_cast<std::size_t>(number)], now, true)
                : NewBellPages(now);
    const FormData& form = visit.form;
    auto value = [&](const std::string& field, const std::string& fallback) {
        return escapeHtml(form.fields.contains(field) ? form.field(field) : fallback);
    };
    // A posted choice wins; otherwise the loaded bell's own recurrence word is used.
    const std::string recur =
        form.fields.contains("recur") ? form.field("recur") : recurrenceFieldValue(pages);
    std::string content = "<h1>" + std::string(editing ? "Edit a bell" : "Add a bell") + "</h1>";
    if (!problem.empty()) {
        content +=
            "<p class=\"problem\" role=\"alert\" id=\"problem\">" + escapeHtml(problem) + "</p>";
    }
    content += "<form method=\"post\" enctype=\"multipart/form-data\" action=\"" +
               std::string(editing ? "/bells/edit" : "/bells/add") + "\" class=\"bell\">" +
               csrfField(visit);
    if (editing) {
        content += "<input type=\"hidden\" name=\"n\" value=\"" + std::to_string(number) +
                   "\"><input type=\"hidden\" name=\"name\" value=\"" +
                   escapeHtml(tables.Alarms[static_cast<std::size_t>(number)].alname) + "\">";
    }
    content +=
        "<label for=\"newname\">Name</label><input id=\"newname\" name=\"newname\" value=\"" +
        value("newname", pages.name) + "\">";
    // The posted sound name, or the file name of the bell's present sound, decides which option is
    // marked selected.
    const std::string chosen =
        form.fields.contains("sound") ? form.field("sound") : baseName(pages.soundFile);
    content += "<label for=\"sound\">Sound</label><select id=\"sound\" name=\"sound\">";
    for (const std::string& name : soundNames(soundsDir())) {
        content += "<option" + std::string(name == chosen ? " selected" : "") + ">" +
                   escapeHtml(name) + "</option>";
    }
    content += "</select><label for=\"upload\">or upload a WAV or MP3 sound</label>"
               "<input id=\"upload\" name=\"upload\" type=\"file\" accept=\".wav,.mp3\">"
               "<label for=\"repeat\">Repeat the sound for seconds (empty: play once)</label>"
               "<input id=\"repeat\" name=\"repeat\" inputmode=\"numeric\" value=\"" +
               value("repeat", pages.repeatSound ? pages.repeatTimeText : "") +
               "\"><label for=\"start\">First ring</label>"
               "<input id=\"start\" name=\"start\" type=\"datetime-local\" step=\"1\" value=\"" +
               value("start", formMomentText(combineDateTime(pages.startDay, pages.startTime))) +
               "\"><label for=\"recur\">Repeats</label><select id=\"recur\" name=\"recur\">";
    // "keep" is offered only when recurrenceFieldValue names the loaded bell's recurrence "keep",
    // so a bell that none of the other words describes can be saved unchanged.
    for (const char* word : {"once", "minutes", "hourly", "daily", "weekly", "annually", "keep"}) {
        if (std::string(word) == "keep" && recurrenceFieldValue(pages) != "keep") {
            continue;
        }
        content += "<option value=\"" + std::string(word) + "\"" +
                   (recur == word ? " selected" : "") + ">" +
                   (std::string(word) == "keep" ? "as it is" : word) + "</option>";
    }
    // Weekly bells show their week count here; every other kind shows its interval.
    content +=
        "</select><label for=\"every\">Every (minutes, hours, days, weeks or years)</label>"
        "<input id=\"every\" name=\"every\" inputmode=\"numeric\" value=\"" +
        value("every", pages.frequency == AlTypes::Weekly ? pages.weeksText : pages.intervalText) +
        "\"><fieldset><legend>Weekly on</legend>";
    for (std::size_t day = 0; day < 7; ++day) {
        const std::string field = "day" + std::to_string(day);
        // The form always posts "start", so its presence marks a redisplay. Unticked boxes are not
        // posted at all, so on a redisplay a missing field means unticked rather than falling back
        // to the stored weekdays.
        const bool ticked =
            form.fields.contains("start") ? form.fields.contains(field) : pages.weekdays[day];
        content += "<label><input type=\"checkbox\" name=\"" + field + "\"" +
                   (ticked ? " checked" : "") + "> " + WeekdayNames[day] + "</label>";
    }
    // Empty unless the bell ends at a date, which matches the label's "for ever".
    content += "</fieldset><label for=\"until\">Until (empty: for ever)</label>"
               "<input id=\"until\" name=\"until\" type=\"datetime-local\" step=\"1\" value=\"" +
               value("until", pages.end == BellEndChoice::UntilDate
                                  ? formMomentText(combineDateTime(pages.endDate, pages.endTime))
                                  : "") +
               "\"><button type=\"submit\" id=\"save-bell\">Save</button></form>";
    // 400 when shown with a problem, so a refused save is not answered as a success.
    return page(visit, editing ? "Edit a bell" : "Add a bell", content,
                problem.empty() ? 200 : 400);
}

// Finds the bell and resolves the sound, either an upload or a listed file. It then lays the form
// over freshly loaded pages and runs the wizard's checks. Only after that does it add to or
// replace in the store, log, and redirect to the list.
WebResponse WebApp::saveBell(Visit& visit) {
    const bool adding = visit.request.path == "/bells/add";
    const BellTables& tables = parts_.store.tables();
    const int number = adding ? 0 : bellNamed(visit.form);
    if (!adding && number == 0) {
        return messagePage(visit, "Bells", "That bell is no longer in the list.", 409);
    }
    // The name field is "newname": "name" names the bell edited, as the list showed it.
    FormData fields = visit.form;
    fields.fields["name"] = visit.form.field("newname");

    std::string soundFile;
    std::string uploaded;
    // An upload is stored in the sounds folder before any other check. Its path is kept in
    // uploaded so that refuse can remove it again.
    if (const auto upload = visit.form.files.find("upload"); upload != visit.form.files.end()) {
        const StoredSound stored = storeUploadedSound(soundsDir(), upload->second);
        // A refused upload is logged and the form shown again; nothing has been written.
        if (!stored.problem.empty()) {
            parts_.log.WriteLog(visit.by + ": an uploaded sound was refused: " + stored.problem);
            return bellForm(visit, number, stored.problem);
        }
        uploaded = stored.path;
        soundFile = stored.path;
        fields.fields["sound"] = upload->second.fileName;
    } else {
        // The chosen name must be one that soundNames lists, so a name that is not in the folder,
        // or that carries a path, is refused before it is joined into soundFile.
        const std::string name = visit.form.field("sound");
        const std::vector<std::string> names = soundNames(soundsDir());
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            return bellForm(visit, number, "Choose a sound from the list, or upload one.");
        }
        soundFile = soundsDir() + "/" + name;
    }
    // Every refusal after the sound is settled goes through here. It deletes a just-uploaded file,
    // so a failed save leaves no new sound behind, then shows the form with the problem.
    auto refuse = [&](const std::string& problem) {
        if (!uploaded.empty()) {
            ::unlink(uploaded.c_str());
        }
        Visit shown{visit.request, visit.session, visit.token, visit.form, visit.by};
        return bellForm(shown, number, problem);
    };

    // An added bell takes the slot after the last: with 5 bells, CurAlarm is 6.
    BellEdit edit{
        .CurAlarm = adding ? tables.AlarmCount + 1 : number, .NewAlarm = adding, .DupAlarm = false};
    const TDateTime now = parts_.clock.now();
    // Pages start from the stored bell, or the new-bell defaults, at the moment of the save.
    // applyBellForm then overwrites them with the posted fields and returns a problem text when a
    // field is refused.
    BellWizardPages pages =
        adding ? NewBellPages(now)
               : LoadBellPages(tables.Alarms[static_cast<std::size_t>(number)], now, true);
    if (const std::string problem = applyBellForm(fields, soundFile, pages); !problem.empty()) {
        return refuse(problem);
    }
    KeptMessages messages;
    // The same checks the command-line wizard walks. On refusal there is no bell, and the kept
    // messages become the problem shown.
    const std::optional<AlRec> bell =
        cli::walkBellWizard(tables, edit, pages, std::nullopt, parts_.clock, messages);
    if (!bell) {
        return refuse(joined(messages.texts));
    }
    // The record as read before the edit goes to replace together with the new one. For an add, an
    // empty record only fills the expression.
    const AlRec seen = adding ? AlRec{} : tables.Alarms[static_cast<std::size_t>(number)];
    const bool stored = adding ? parts_.store.add(*bell, messages)
                               : parts_.store.replace(edit.CurAlarm, seen, *bell, messages);
    if (!stored) {
        return refuse(joined(messages.texts));
    }
    // Redirect after the change, so reloading the list does not post the form again.
    parts_.log.WriteLog(visit.by + (adding ? " added bell " : " changed bell ") + bell->alname);
    return redirect("/bells");
}

// Any value of "on" other than "1" switches the bell off. A bell that has gone, or a store
// refusal, is answered with 409.
WebResponse WebApp::switchBell(Visit& visit) {
    const int number = bellNamed(visit.form);
    if (number == 0) {
        return messagePage(visit, "Bells", "That bell is no longer in the list.", 409);
    }
    const bool on = visit.form.field("on") == "1";
    KeptMessages messages;
    if (!parts_.store.setEnabled(number, on, messages)) {
        return messagePage(visit, "Bells", joined(messages.texts), 409);
    }
    // The logged name is the posted one, which bellNamed has just matched against the store.
    parts_.log.WriteLog(visit.by + " switched bell " + visit.form.field("name") +
                        (on ? " on" : " off"));
    return redirect("/bells");
}

// The confirmation page changes nothing. It posts n and name back, so deleteBell checks the bell
// again at the moment of deletion.
WebResponse WebApp::deleteConfirmation(const Visit& visit) const {
    const int number = bellNamed(visit.form);
    if (number == 0) {
        return messagePage(visit, "Bells", "That bell is no longer in the list.", 404);
    }
    const std::string name = escapeHtml(visit.form.field("name"));
    return page(visit, "Delete a bell",
                "<h1>Delete a bell</h1><p>Delete the bell “" + name +
                    "”? It will not ring again.</p><form method=\"post\" "
                    "action=\"/bells/delete\">" +
                    csrfField(visit) + "<input type=\"hidden\" name=\"n\" value=\"" +
                    std::to_string(number) + "\"><input type=\"hidden\" name=\"name\" value=\"" +
                    name +
                    "\"><button type=\"submit\" id=\"confirm-delete\">Delete</button> "
                    "<a href=\"/bells\">Keep it</a></form>");
}

// Rechecks the bell by number and name, so a list that changed since the confirmation gives 409
// instead of deleting another bell.
WebResponse WebApp::deleteBell(Visit& visit) {
    const int number = bellNamed(visit.form);
    if (number == 0) {
        return messagePage(visit, "Bells", "That bell is no longer in the list.", 409);
    }
    KeptMessages messages;
    if (!parts_.store.remove(number, messages)) {
        return messagePage(visit, "Bells", joined(messages.texts), 409);
    }
    parts_.log.WriteLog(visit.by + " deleted bell " + visit.form.field("name"));
    return redirect("/bells");
}

} // namespace tintora::web
