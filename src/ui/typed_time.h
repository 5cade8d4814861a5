// SPDX-License-Identifier: GPL-3.0-or-later
// Reading times of day and dates as people type them into a field
#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace tintora {

// A time of day as people type it: "8:40", "08:40", "8:40 AM", "8:40:00 pm", "20:40", "0840",
// "8 am". With AM or PM the hour is 1 to 12; without, 0 to 23. Minutes and seconds take two
// digits, so that "8:4" is not quietly read as 8:04. Nothing else is a time.
std::optional<QTime> readTypedTime(const QString& text);

// A date typed month first as the wizard shows it: "12/25/2026", "1/5/2027", "01/05/27" (a
// two-digit year is in this century), or "2026-12-25". Nothing else is a date.
std::optional<QDate> readTypedDate(const QString& text);

} // namespace tintora
