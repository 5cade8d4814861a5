/*
 * Builds the running program in a fixed order: the context from the start-up inputs, locale
 * formats, removal of stale temporaries, settings from defaults and both stores, the bell file,
 * the bundled sounds, and then the main window. The bell file is read only after the settings
 * because its path comes from them. Problems found before the window exists are held as strings
 * and written to the window's log once it is made. Warnings from the bell file reader are counted,
 * so a read that ends in 0 but raised warnings still counts as damaged.
 */
#include "shell/startup.h"

#include "core/bell_file.h"
#include "core/damaged_copy.h"
#include "core/stale_temporaries.h"
#include "shell/bundled_sounds.h"
#include "shell/message_boxes.h"
#include "shell/session_policy.h"
#include "shell/settings.h"

#include <QApplication>
#include <QRegularExpression>
#include <filesystem>

namespace tintora {
namespace {

// Finds the first of `fieldLetters` and scans forward for the first ASCII character that is
// neither a letter nor a space. For example, "h:mm AP" with "hH" gives ':' and "HH.mm" gives '.'.
// When no field letter occurs, indexOf gives -1, the loop never runs and `fallback` is returned.
char separatorIn(const QString& format, const QString& fieldLetters, char fallback) {
    const qsizetype first =
        format.indexOf(QRegularExpression(QStringLiteral("[%1]").arg(fieldLetters)));
    for (qsizetype i = first; i >= 0 && i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (!c.isLetter() && !c.isSpace() && c.unicode() < 128) {
            return static_cast<char>(c.unicode());
        }
    }
    return fallback;
}

// Counts the warnings it passes on, so start-up knows the bell file was not read cleanly.
class CountingMessages final : public Messages {
public:
    explicit CountingMessages(Messages& inner)
        : inner_(inner) {}
    // Only warnings are counted; information and confirm pass straight through.
    void warning(const std::string& text) override {
        ++warnings;
        inner_.warning(text);
    }
    void information(const std::string& text) override { inner_.information(text); }
    bool confirm(const std::string& text) override { return inner_.confirm(text); }

    int warnings = 0;

private:
    Messages& inner_;
};

} // namespace

// The whole argument must match, in any letter case: "STARTUP" counts and "--startup" does not.
bool isHiddenStart(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (argument.compare(QStringLiteral("startup"), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// A field left unset keeps its UserLocaleFormats default. The decimal separator is taken only when
// it is a single ASCII character, and AM and PM only when the locale gives text for them.
UserLocaleFormats userLocaleFormats(const QLocale& locale) {
    UserLocaleFormats formats;
    formats.shortDateFormat = locale.dateFormat(QLocale::ShortFormat).toStdString();
    formats.timeSeparator =
        separatorIn(locale.timeFormat(QLocale::ShortFormat), QStringLiteral("hH"), ':');
    const QString point = locale.decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() < 128) {
        formats.decimalSeparator = static_cast<char>(point.at(0).unicode());
    }
    if (!locale.amText().isEmpty()) {
        formats.timeAMString = locale.amText().toStdString();
    }
    if (!locale.pmText().isEmpty()) {
        formats.timePMString = locale.pmText().toStdString();
    }
    return formats;
}

Program::Program(const StartupInputs& inputs, const MainWindowServices& services)
    : userRegistry_(inputs.userRegistryPath, "HKEY_CURRENT_USER", true)
    , machineRegistry_(inputs.machineRegistryPath, "HKEY_LOCAL_MACHINE", false) {
    context_.appDir = inputs.appDir;
    context_.executablePath = inputs.executablePath;
    context_.autostart = inputs.autostart;
    context_.userRegistry = &userRegistry_;

    // qobject_cast yields null under a plain QCoreApplication, which then skips this step.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        keepOutOfSessionRestore(*app);
    }
    context_.MonthFirst = monthFirst(inputs.locale);
    installProcessFormats(programFormatSettings(inputs.locale));
    QApplication::setApplicationDisplayName(QStringLiteral("Tintora"));

    // Writes cut short (a power cut, a kill) leave their temporary files behind.
    removeStaleTemporaries(context_.appDir);
    removeStaleTemporaries(std::filesystem::path(inputs.userRegistryPath).parent_path().string());
    // Defaults are laid down before either store is loaded, so LoadSettingsAtStart starts from
    // them.
    SetDefaults(context_.settings, context_.appDir);
    userRegistry_.load();
    machineRegistry_.load();
    LoadSettingsAtStart(context_.settings, userRegistry_, machineRegistry_);

    // Used only when the services bring no Messages. It is local, so it serves this read alone.
    MessageBoxes boxes(nullptr);
    loadBellFile(services.messages ? *services.messages : boxes);
    const std::string soundsProblem = provisionBundledSounds(
        context_.appDir,
        bundledSoundsDir(std::filesystem::path(inputs.executablePath).parent_path().string()));

    // Made after the bell file is read so that the window starts from its tables, and before the
    // problems are logged because the log belongs to the window.
    window_ = std::make_unique<TfrmMain>(context_, services);
    for (const std::string& problem : {userRegistry_.problem(), bellFileProblem_}) {
        if (!problem.empty()) {
            window_->log().WriteLog(problem);
        }
    }
    if (!soundsProblem.empty()) {
        window_->log().WriteLog("Bell sounds not copied to " + context_.appDir +
                                "sounds: " + soundsProblem);
    }
    if (context_.AllowClose) {
        return; // asked to end while starting: main() ends before the loop
    }
    // A hidden start leaves ShownCount as it was.
    if (isHiddenStart(inputs.arguments)) {
        window_->startHidden();
    } else {
        context_.ShownCount = 1;
        window_->show();
    }
}

Program::~Program() = default;

// A missing file marks a first run and is written from the tables as they stand; nothing is read
// then.
void Program::loadBellFile(Messages& messages) {
    BellTables& tables = context_.tables;
    tables.BellFilePath = context_.settings.BellFilePath;
    std::error_code error;
    if (!std::filesystem::exists(tables.BellFilePath, error)) {
        context_.FirstRun = true;
        WriteBellFile(tables.BellFilePath, tables, messages);
        return;
    }
    CountingMessages counted(messages);
    const int result = ReadBellFile(tables.BellFilePath, tables, counted);
    // Worked cases: a result of 0 with two warnings keeps a copy and keeps the tables; 255 keeps a
    // copy and then empties them. Any other non-zero result skips the copy but still empties them.
    if (result == 255 || (result == 0 && counted.warnings > 0)) {
        // The next change rewrites the file from what could be read: keep the original.
        const std::string copy = keepCopyOfDamagedFile(tables.BellFilePath);
        bellFileProblem_ =
            "Bell file " + tables.BellFilePath + " was not read cleanly; " +
            (copy.empty() ? "no copy of it could be kept" : "its original is kept as " + copy);
    }
    if (result != 0) {
        // Unreadable: run without bells and leave the file as it is.
        const std::string path = tables.BellFilePath;
        // The path is restored so that later writes still go to the configured file.
        tables = BellTables{};
        tables.BellFilePath = path;
        return;
    }
    // Reached only when the result is 0, even if warnings were raised; an older file is rewritten
    // from the tables just read.
    if (tables.FileVersion < 1.0) {
        WriteBellFile(tables.BellFilePath, tables, messages);
    }
}

} // namespace tintora
