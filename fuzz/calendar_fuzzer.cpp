// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the calendar reader: any bytes must read, or be refused, without a crash,
// a hang or unbounded memory, and what was read must plan into an exception list.
#include "calendar/calendar_reader.h"
#include "calendar/import_plan.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

class StillClock final : public tintora::Clock {
public:
    tintora::TDateTime now() const override { return tintora::encodeDate(2026, 8, 1); }
    tintora::TDateTime utcNow() const override { return now(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const StillClock clock;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tintora::CalendarReading reading =
        tintora::ReadCalendar(text, tintora::ComingYears(clock.now(), 2));
    if (!reading.problem.empty()) {
        return 0;
    }
    tintora::BellTables tables;
    const tintora::ImportPlan plan =
        tintora::PlanImport(tables, reading.contents, tintora::ImportRecord{}, clock);
    // Every exception read is in the list, each with its dates in order.
    if (plan.exceptions.ExCnt != static_cast<std::int32_t>(reading.contents.exceptions.size())) {
        __builtin_trap();
    }
    for (const auto& ex : reading.contents.exceptions) {
        for (std::int32_t k = 2; k <= ex.exception.ExDayCnt; ++k) {
            if (ex.exception.ExDays[static_cast<std::size_t>(k - 1)] >=
                ex.exception.ExDays[static_cast<std::size_t>(k)]) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
