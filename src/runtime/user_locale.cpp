// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own date, time and number settings, read from the system locale.
#include "runtime/user_locale.h"

#include <QRegularExpression>

namespace tintora {
namespace {

// The character class is built from fieldLetters, and the scan starts at the first field letter.
// The first ASCII character that is neither letter nor space is the separator: "h:mm AP" gives ':'
// and "HH.mm" gives '.'. With no field letter, indexOf gives -1 and the fallback is returned.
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

UserLocaleFormats userLocaleFormats(const QLocale& locale) {
    UserLocaleFormats formats;
    formats.shortDateFormat = locale.dateFormat(QLocale::ShortFormat).toStdString();
    formats.timeSeparator =
        separatorIn(locale.timeFormat(QLocale::ShortFormat), QStringLiteral("hH"), ':');
    const QString point = locale.decimalPoint();
    // Only a single ASCII character is taken; otherwise the default in UserLocaleFormats stays.
    if (point.size() == 1 && point.at(0).unicode() < 128) {
        formats.decimalSeparator = static_cast<char>(point.at(0).unicode());
    }
    // A locale with no AM or PM text, as with a 24-hour clock, keeps the defaults rather than
    // storing empty strings.
    if (!locale.amText().isEmpty()) {
        formats.timeAMString = locale.amText().toStdString();
    }
    if (!locale.pmText().isEmpty()) {
        formats.timePMString = locale.pmText().toStdString();
    }
    return formats;
}

} // namespace tintora
