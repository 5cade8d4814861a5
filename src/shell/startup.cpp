#include "shell/startup.h"

#include "core/bell_file.h"
#include "shell/message_boxes.h"
#include "shell/settings.h"

#include <QApplication>
#include <QRegularExpression>
#include <filesystem>

namespace tintora {
namespace {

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

} // namespace

bool isHiddenStart(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (argument.compare(QStringLiteral("startup"), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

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

    context_.MonthFirst = monthFirst(inputs.locale);
    installProcessFormats(programFormatSettings(inputs.locale));
    QApplication::setApplicationDisplayName(QStringLiteral("Tintora"));

    SetDefaults(context_.settings, context_.appDir);
    userRegistry_.load();
    machineRegistry_.load();
    LoadSettingsAtStart(context_.settings, userRegistry_, machineRegistry_);

    MessageBoxes boxes(nullptr);
    loadBellFile(services.messages ? *services.messages : boxes);

    window_ = std::make_unique<TfrmMain>(context_, services);
    if (!userRegistry_.problem().empty()) {
        window_->log().WriteLog(userRegistry_.problem());
    }
    if (isHiddenStart(inputs.arguments)) {
        window_->startHidden();
    } else {
        context_.ShownCount = 1;
        window_->show();
    }
}

Program::~Program() = default;

void Program::loadBellFile(Messages& messages) {
    BellTables& tables = context_.tables;
    tables.BellFilePath = context_.settings.BellFilePath;
    std::error_code error;
    if (!std::filesystem::exists(tables.BellFilePath, error)) {
        context_.FirstRun = true;
        WriteBellFile(tables.BellFilePath, tables, messages);
        return;
    }
    const int result = ReadBellFile(tables.BellFilePath, tables, messages);
    if (result != 0) {
        // Unreadable: run without bells and leave the file as it is.
        const std::string path = tables.BellFilePath;
        tables = BellTables{};
        tables.BellFilePath = path;
        return;
    }
    if (tables.FileVersion < 1.0) {
        WriteBellFile(tables.BellFilePath, tables, messages);
    }
}

} // namespace tintora
