// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the log writer: one flushed entry, and start-up with 20 log files present
#include "shell/log_writer.h"
#include "support/fake_clock.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tintora {
namespace {

std::string makeTempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tintora-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::abort();
    }
    return pattern;
}

// One entry of 100 characters, written and flushed to disk, with the system clock.
void BM_WriteLog100Characters(benchmark::State& state) {
    const std::string folder = makeTempFolder();
    SystemClock clock;
    {
        LogWriter log(folder, clock);
        log.StartLogging();
        const std::string text(100, 'x');
        for (auto _ : state) {
            log.WriteLog(text);
        }
        state.SetBytesProcessed(state.iterations() * 137);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteLog100Characters)->UseRealTime();

// Start-up with 20 log files present: find the newest, open it, prune, write the start line.
// With newDay set the start line falls on a later UTC day, so a 21st file is created and the
// oldest deleted.
void BM_StartLoggingWithTwentyFiles(benchmark::State& state) {
    const bool newDay = state.range(0) != 0;
    const std::string folder = makeTempFolder();
    const TDateTime firstDay = encodeDate(2026, 11, 1) + encodeTime(12, 0, 0);
    test::FakeClock clock(firstDay + (newDay ? 20 : 19), firstDay + (newDay ? 20 : 19));
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (int day = 0; day < 20; ++day) {
            std::ofstream(folder + "/" + logFileName(toMillis(firstDay + day))) << "\xEF\xBB\xBF";
        }
        state.ResumeTiming();
        LogWriter log(folder, clock);
        log.StartLogging();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StartLoggingWithTwentyFiles)->Arg(0)->Arg(1)->ArgName("newDay")->UseRealTime();

} // namespace
} // namespace tintora
