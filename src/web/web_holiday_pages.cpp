// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's holidays: the list, delete, and a calendar imported after the dialog's preview.
#include "calendar/import_plan.h"
#include "core/files.h"
#include "core/kept_messages.h"
#include "editors/exception_list_lines.h"
#include "editors/exception_wizard_model.h"
#include "web/bell_form.h"
#include "web/html.h"
#include "web/web_app.h"

#include <unistd.h>

namespace tintora::web {
namespace {

// The upload cap for a calendar, checked at preview; the message there calls it 1 MB.
constexpr std::size_t MaxCalendarBytes = 1024 * 1024;

// "HH:MM" or "HH:MM:SS" as a time of day.
std::optional<TDateTime> formTime(const std::string& text) {
    // A fixed date is put in front so formMoment can parse the time, and timeOf keeps only the
    // time of day. addHoliday tests empty fields apart from this, so an empty field counts as
    // absent.
    const std::optional<TDateTime> moment = formMoment("2000-01-01T" + text);
    return moment ? std::optional<TDateTime>(timeOf(*moment)) : std::nullopt;
}

// The items of a list of dates: separated by commas, spaces or line ends.
std::vector<std::string> dateItems(const std::string& text) {
    std::vector<std::string> items;
    std::string item;
    // The appended comma flushes the last item. Runs of separators give no empty items: "x,, y\n"
    // gives {"x", "y"}.
    for (const char c : text + ",") {
        if (c == ',' || c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            if (!item.empty()) {
                items.push_back(item);
            }
            item.clear();
        } else {
            item += c;
        }
    }
    return items;
}
// Passed to PrepareImport by both preview and confirm, so the two plans are worked out over the
// same span.
constexpr int ImportYears = 2;

// The calendar in a private file for as long as the import reads it.
class CalendarFile {
public:
    // A random name under the scratch folder, written 0600. written() is false when the write
    // failed.
    CalendarFile(const std::string& folder, const std::string& bytes)
        : path_(folder + "/" + TemporaryFilePrefix + "calendar-" + randomToken().substr(0, 12) +
                ".ics") {
        written_ = replaceFileAtomically(path_, bytes, 0600) == 0;
    }
    // Unlinked on every way out of the function that holds it, whether the write succeeded or not.
    ~CalendarFile() { ::unlink(path_.c_str()); }
    // Not copyable, so a single object owns the file and removes it once.
    CalendarFile(const CalendarFile&) = delete;
    CalendarFile& operator=(const CalendarFile&) = delete;

    bool written() const { return written_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool written_ = false;
};

} // namespace

// Each line carries its number from 1 and its own text. deleteHoliday needs both to match before
// it removes anything.
WebResponse WebApp::holidaysPage(const Visit& visit, const std::string& message) const {
    const ExList& list = parts_.store.tables().gExList;
    const bool admin = visit.session.role == WebRole::Admin;
    std::string content = "<h1>Holidays and exceptions</h1>";
    if (!message.empty()) {
        content += "<p class=\"problem\" role=\"alert\">" + escapeHtml(message) + "</p>";
    }
    content += "<ul id=\"holidays\">";
    const std::vector<std::string> lines = ExceptionListLines(list);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        content += "<li>" + escapeHtml(lines[i]);
        if (admin) {
            content += " <form method=\"post\" action=\"/holidays/delete\" class=\"inline\">" +
                       csrfField(visit) + "<input type=\"hidden\" name=\"n\" value=\"" + number +
                       "\"><input type=\"hidden\" name=\"line\" value=\"" + escapeHtml(lines[i]) +
                       "\"><button type=\"submit\">Delete</button></form>";
        }
        content += "</li>";
    }
    content += "</ul>";
    if (admin) {
        content += "<h2>Add a holiday</h2><form method=\"post\" action=\"/holidays/add\" "
                   "class=\"bell\">" +
                   csrfField(visit) +
                   "<label for=\"kind\">Kind</label><select id=\"kind\" name=\"kind\">"
                   "<option value=\"dates\">Selected dates</option>"
                   "<option value=\"daily\">Daily</option>"
                   "<option value=\"weekly\">Weekly</option></select>"
                   "<label for=\"holiday-name\">Name</label>"
                   "<input id=\"holiday-name\" name=\"name\">"
                   "<label for=\"dates\">Selected dates (YYYY-MM-DD, separated by commas)</label>"
                   "<input id=\"dates\" name=\"dates\">"
                   "<label for=\"from\">From (empty: all day)</label>"
                   "<input id=\"from\" name=\"from\" type=\"time\">"
                   "<label for=\"to\">To</label><input id=\"to\" name=\"to\" type=\"time\">"
                   "<fieldset><legend>Weekly on</legend>";
        // Same order as the field names day0 to day6, which index values.weekdays in addHoliday.
        const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        for (std::size_t day = 0; day < 7; ++day) {
            content += "<label><input type=\"checkbox\" name=\"day" + std::to_string(day) + "\"> " +
                       days[day] + "</label>";
        }
        content += "</fieldset><button type=\"submit\" id=\"add-holiday\">Add</button></form>";
        content += "<h2>Import a calendar</h2><form method=\"post\" "
                   "enctype=\"multipart/form-data\" action=\"/holidays/import\">" +
                   csrfField(visit) +
                   "<label for=\"calendar\">iCalendar file (.ics)</label>"
                   "<input id=\"calendar\" name=\"calendar\" type=\"file\" accept=\".ics\" "
                   "required><button type=\"submit\" id=\"preview-import\">Preview</button>"
                   "</form>";
    }
    return page(visit, "Holidays", content);
}

// Takes a copy of the list, so the store can be given the list as it was read here along with the
// shortened one.
WebResponse WebApp::deleteHoliday(Visit& visit) {
    const ExList seen = parts_.store.tables().gExList;
    const std::vector<std::string> lines = ExceptionListLines(seen);
    const int number = std::atoi(visit.form.field("n").c_str());
    // Both the number and the shown text must still match. A list changed since it was shown gives
    // a message instead of deleting a different holiday.
    if (number < 1 || number > seen.ExCnt ||
        lines[static_cast<std::size_t>(number - 1)] != visit.form.field("line")) {
        return holidaysPage(visit, "That holiday is no longer in the list.");
    }
    ExList after = seen;
    // ExEntry is addressed from 1 here, like the form's number, so shown line n - 1 is ExEntry[n].
    // ExCnt is lowered to match.
    after.ExEntry.erase(after.ExEntry.begin() + number);
    after.ExCnt -= 1;
    KeptMessages messages;
    if (!parts_.store.replaceExceptions(seen, after, messages)) {
        // Messages are joined with a space after each one.
        std::string text;
        for (const std::string& t : messages.texts) {
            text += t + " ";
        }
        return holidaysPage(visit, text);
    }
    parts_.log.WriteLog(visit.by + " deleted holiday " + visit.form.field("line"));
    return redirect("/holidays");
}

// Fills the exception wizard's values on a copy of the list from one flat form, then walks its
// pages. Only when the last page is accepted is the copy stored. Any kind other than daily or
// weekly is treated as selected dates.
WebResponse WebApp::addHoliday(Visit& visit) {
    const FormData& form = visit.form;
    const ExList seen = parts_.store.tables().gExList;
    ExList work = seen;
    ExceptionWizardModel wizard(work, true, 0);
    ExceptionWizardValues& values = wizard.values;
    const std::string kind = form.field("kind");
    values.kind = kind == "daily"    ? ExTypes::xDaily
                  : kind == "weekly" ? ExTypes::xWeekly
                                     : ExTypes::xSelect;
    const std::optional<TDateTime> from = formTime(form.field("from"));
    const std::optional<TDateTime> to = formTime(form.field("to"));
    // An empty time is absent, but a filled one that does not parse refuses the whole add.
    if ((!form.field("from").empty() && !from) || (!form.field("to").empty() && !to)) {
        return holidaysPage(visit, "A time is written HH:MM.");
    }
    switch (values.kind) {
    case ExTypes::xSelect:
        // Each date is parsed at midnight. The first bad item refuses the add before anything is
        // stored.
        for (const std::string& item : dateItems(form.field("dates"))) {
            const std::optional<TDateTime> date = formMoment(item + "T00:00");
            if (!date) {
                return holidaysPage(visit, "Dates are written YYYY-MM-DD, not '" + item + "'.");
            }
            wizard.addDate(*date);
        }
        // All day only when neither time is given; a missing start or end keeps the wizard's
        // default.
        values.allDay = !from && !to;
        values.selectStart = from.value_or(values.selectStart);
        values.selectEnd = to.value_or(values.selectEnd);
        break;
    case ExTypes::xDaily:
        values.dailyStart = from.value_or(values.dailyStart);
        values.dailyEnd = to.value_or(values.dailyEnd);
        break;
    // Weekly holidays take their days from the ticked boxes; the times are not applied to them.
    case ExTypes::xWeekly:
        for (std::size_t day = 0; day < values.weekdays.size(); ++day) {
            values.weekdays[day] = form.fields.contains("day" + std::to_string(day));
        }
        break;
    }
    // Next on the kind and details pages, then the name typed on the last page and Finish, as
    // the wizard and tintora-cli exception add walk it.
    KeptMessages messages;
    wizard.next(messages);
    wizard.next(messages);
    // Not reaching the Name page means an earlier page refused, and its reason is in messages. An
    // empty name keeps the wizard's own.
    if (wizard.page() == ExceptionWizardPage::Name) {
        if (!form.field("name").empty()) {
            values.name = form.field("name");
        }
        // The store is asked only when Finish is accepted, and is given the list as first read, so
        // a change made meanwhile can be refused there.
        if (wizard.next(messages) && parts_.store.replaceExceptions(seen, work, messages)) {
            parts_.log.WriteLog(visit.by + " added holiday " + values.name);
            return redirect("/holidays");
        }
    }
    std::string text;
    for (const std::string& t : messages.texts) {
        text += (text.empty() ? "" : " ") + t;
    }
    return holidaysPage(visit, text);
}

// Checks the upload, writes it to a private file for PrepareImport, and shows the plan's summary.
// The bytes, not the file, are kept in the session for the confirm. The file is removed when this
// returns.
WebResponse WebApp::previewImport(Visit& visit) {
    const auto upload = visit.form.files.find("calendar");
    if (upload == visit.form.files.end() || upload->second.bytes.empty()) {
        return holidaysPage(visit, "Choose an iCalendar file.");
    }
    if (upload->second.bytes.size() > MaxCalendarBytes) {
        return holidaysPage(visit, "The calendar is larger than 1 MB.");
    }
    const CalendarFile file(parts_.scratchDir, upload->second.bytes);
    if (!file.written()) {
        return holidaysPage(visit, "The calendar cannot be read: no room for it.");
    }
    const ImportPreparation preparation = PrepareImport(
        file.path(), parts_.store.path(), parts_.store.tables(), parts_.clock, ImportYears);
    if (!preparation.problem.empty()) {
        return holidaysPage(visit, preparation.problem + " Nothing was changed.");
    }
    // Kept only after a successful preparation. A new preview replaces one still waiting.
    visit.session.pendingCalendar = upload->second.bytes;
    std::string content = "<h1>Import a calendar</h1><pre id=\"preview\">";
    for (const std::string& line : PlanSummary(preparation.plan)) {
        content += escapeHtml(line) + "\n";
    }
    content += "</pre><form method=\"post\" action=\"/holidays/import/confirm\">" +
               csrfField(visit) +
               "<button type=\"submit\" id=\"confirm-import\">Import</button> "
               "<a href=\"/holidays\">Cancel</a></form>";
    return page(visit, "Import a calendar", content);
}

WebResponse WebApp::confirmImport(Visit& visit) {
    // Taken and cleared at once, so each preview can be confirmed only once. A second post or a
    // reload is sent back to choose the file again.
    const std::string bytes = std::move(visit.session.pendingCalendar);
    visit.session.pendingCalendar.clear();
    if (bytes.empty()) {
        return holidaysPage(visit, "Choose the calendar again: no preview is waiting.");
    }
    // The bytes are written to a fresh private file, because the preview's file was removed when
    // the preview returned.
    const CalendarFile file(parts_.scratchDir, bytes);
    // Worked out again: the list may have changed since the preview.
    const ImportPreparation preparation = PrepareImport(
        file.path(), parts_.store.path(), parts_.store.tables(), parts_.clock, ImportYears);
    if (!preparation.problem.empty()) {
        return holidaysPage(visit, preparation.problem + " Nothing was changed.");
    }
    KeptMessages messages;
    // The callback reads the list at the moment ApplyImport calls it, so the store replaces the
    // list as it then stands.
    const std::string problem =
        ApplyImport(preparation.plan, preparation.recordPath, [&](const ExList& exceptions) {
            const ExList seen = parts_.store.tables().gExList;
            return parts_.store.replaceExceptions(seen, exceptions, messages);
        });
    if (!problem.empty()) {
        return holidaysPage(visit, problem);
    }
    // Logged only after ApplyImport reports no problem.
    parts_.log.WriteLog(visit.by + " imported the calendar " + preparation.plan.calendarName +
                        " into the holidays");
    return redirect("/holidays");
}

} // namespace tintora::web
