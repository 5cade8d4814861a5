// SPDX-License-Identifier: GPL-3.0-or-later
// Reading times of day and dates as people type them into a field
#include "ui/typed_time.h"

#include <QRegularExpression>

namespace tintora {
namespace {

// The hour without AM or PM (0 to 23), or with it (1 to 12) as a 24-hour hour.
std::optional<int> dayHour(int hour, const QString& half) {
    if (half.isEmpty()) {
        return hour <= 23 ? std::optional<int>(hour) : std::nullopt;
    }
    if (hour < 1 || hour > 12) {
        return std::nullopt;
    }
    const bool afternoon = half.startsWith(QLatin1Char('p'), Qt::CaseInsensitive);
    return hour % 12 + (afternoon ? 12 : 0);
}

} // namespace

std::optional<QTime> readTypedTime(const QString& text) {
    // Either hours with optional minutes and seconds behind ':' or '.', or the digits run
    // together (840, 0840, 084000); then an optional AM or PM, with or without dots.
    static const QRegularExpression separated(
        QStringLiteral(
            R"(^\s*(\d{1,2})(?:[:.](\d{2})(?:[:.](\d{2}))?)?\s*(?:([ap])\.?\s*m?\.?)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression joined(
        QStringLiteral(R"(^\s*(\d{1,2})(\d{2})(\d{2})?\s*(?:([ap])\.?\s*m?\.?)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch match = separated.match(text);
    if (!match.hasMatch()) {
        match = joined.match(text);
    }
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const auto hour = dayHour(match.captured(1).toInt(), match.captured(4));
    const int minute = match.captured(2).toInt();
    const int second = match.captured(3).toInt();
    if (!hour || minute > 59 || second > 59) {
        return std::nullopt;
    }
    return QTime(*hour, minute, second);
}

std::optional<QDate> readTypedDate(const QString& text) {
    static const QRegularExpression monthFirst(
        QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{2}|\d{4})\s*$)"));
    static const QRegularExpression yearFirst(
        QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})\s*$)"));
    QDate date;
    if (const auto match = monthFirst.match(text); match.hasMatch()) {
        int year = match.captured(3).toInt();
        if (match.captured(3).size() == 2) {
            year += 2000;
        }
        date = QDate(year, match.captured(1).toInt(), match.captured(2).toInt());
    } else if (const auto iso = yearFirst.match(text); iso.hasMatch()) {
        date = QDate(iso.captured(1).toInt(), iso.captured(2).toInt(), iso.captured(3).toInt());
    }
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

} // namespace tintora
