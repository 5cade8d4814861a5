// SPDX-License-Identifier: GPL-3.0-or-later
// Instants and the computer's local wall time (the TZ variable honoured), in whole seconds.
#pragma once

#include "core/tdatetime.h"

#include <cstdint>
#include <ctime>

namespace tintora {

// Local wall time as whole seconds since 30 December 1899 00:00: day count * 86400 plus the
// second of the day.
using WallSeconds = std::int64_t;
constexpr std::int64_t SecondsPerDay = 86'400;

constexpr std::int64_t dayOfWall(WallSeconds wall) {
    return wall >= 0 ? wall / SecondsPerDay : -((-wall + SecondsPerDay - 1) / SecondsPerDay);
}
constexpr int secondOfDay(WallSeconds wall) {
    return static_cast<int>(wall - dayOfWall(wall) * SecondsPerDay);
}

WallSeconds wallSeconds(int year, int month, int day, int hour, int minute, int second);

// The local wall time of an instant.
WallSeconds localWallOf(std::time_t instant);
// The instant of a local wall time; a time skipped by a clock change is taken as if the change
// had not happened yet.
std::time_t instantOfLocalWall(WallSeconds wall);

// TDateTime values rounded to whole seconds, and back.
WallSeconds wallOf(TDateTime moment);
TDateTime momentOf(WallSeconds wall);

} // namespace tintora
