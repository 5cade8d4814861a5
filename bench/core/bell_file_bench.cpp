// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing a large bell file: 10,000 bells of every kind and 100 exceptions.
//   bell_file_bench                      the timings (Google Benchmark options apply)
//   bell_file_bench --write-sample PATH  writes that file
//   bell_file_bench --read-peak PATH     reads it once and prints the peak memory it took
#include "core/bell_file.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>

namespace {

using namespace tintora;

// Drops every warning and every piece of information; confirm returns false, so any question asked
// while reading or writing is declined.
class NoMessages final : public Messages {
public:
    void warning(const std::string&) override {}
    void information(const std::string&) override {}
    bool confirm(const std::string&) override { return false; }
};

// 100 exceptions in slots 1 to 100 and 10,000 bells in slots 1 to 10,000 of a 10,002-slot list,
// with slot 0 left empty in both.
BellTables sampleTables() {
    BellTables t;
    t.gExList.ExCnt = 100;
    t.gExList.ExEntry.resize(101);
    for (std::size_t j = 1; j <= 100; ++j) {
        ExRec& e = t.gExList.ExEntry[j];
        e.ExName = "Holiday " + std::to_string(j);
        e.ExType = static_cast<ExTypes>(j % 3);
        e.ExTStart = encodeTime(12, 0, 0);
        e.ExTEnd = encodeTime(13, 0, 0);
        e.ExDayCnt = 5;
        // Each list starts with the unused slot 0, followed by as many entries as its count field
        // gives: five days, two weekdays.
        e.ExDays = {0, 45000, 45001, 45002, 45003, 45004};
        e.ExWeekdayNum = 2;
        e.ExWeekDays = {0, 1, 7};
    }
    t.AlarmCount = 10000;
    t.Alarms.resize(10002);
    for (std::size_t n = 1; n <= 10000; ++n) {
        AlRec& a = t.Alarms[n];
        a.alname = "Bell " + std::to_string(n);
        a.enabled = n % 2 == 0;
        // n mod 7 cycles through seven AlTypes values, and n mod 24 and n mod 60 spread the times,
        // so bell 100 rings at 04:40.
        a.tm.AlType = static_cast<AlTypes>(n % 7);
        a.tm.AlTime = encodeTime(static_cast<int>(n % 24), static_cast<int>(n % 60), 0);
        a.tm.AlStartDate = encodeDate(2025, 9, 1);
        a.tm.AlEndType = AlarmRepTypes::SDate;
        a.tm.AlEndDate = encodeDate(2026, 7, 1);
        a.tm.AlEndTime = encodeTime(23, 0, 0);
        a.tm.AlWeekdayNum = 5;
        a.tm.AlWeekDays = {0, 2, 3, 4, 5, 6};
        a.tm.AlDayCount = 3;
        a.tm.AlDays = {0, 46000, 46007, 46014};
        a.tm.AlXWeeks = 1;
        a.tm.AlMonthDayNum = 3;
        a.tm.AlMonthDays = {0, 1, 15, 31};
        a.tm.AlMWeekDayNum = 2;
        a.tm.AlMWeekDays = {0, 2, 6};
        a.tm.AlMWeekDWNum = 2;
        a.tm.AlMWeekDW = {0, 1, 5};
        a.mu = {"/srv/bells/bell-" + std::to_string(n % 10) + ".wav", SndTypes::RepeatM, 30};
    }
    return t;
}

// One fixed path in the temporary directory, shared by the write and read benchmarks; each of them
// deletes it when done.
std::string benchFile() {
    return (std::filesystem::temp_directory_path() / "tintora-bench-tnfile.ini").string();
}

void BM_BellFileText(benchmark::State& state) {
    const BellTables tables = sampleTables();
    for (auto _ : state) {
        benchmark::DoNotOptimize(BellFileText(tables));
    }
}
BENCHMARK(BM_BellFileText)->Unit(benchmark::kMillisecond);

void BM_WriteBellFile(benchmark::State& state) {
    const BellTables tables = sampleTables();
    NoMessages messages;
    for (auto _ : state) {
        // A non-zero result from WriteBellFile counts as a failure and marks the benchmark with an
        // error.
        if (WriteBellFile(benchFile(), tables, messages) != 0) {
            state.SkipWithError("cannot write the bell file");
        }
    }
    std::filesystem::remove(benchFile());
}
BENCHMARK(BM_WriteBellFile)->Unit(benchmark::kMillisecond);

void BM_ReadBellFile(benchmark::State& state) {
    NoMessages messages;
    // Written once before timing, so the loop measures reading only.
    WriteBellFile(benchFile(), sampleTables(), messages);
    for (auto _ : state) {
        // Fresh tables for each read, so no data carries over between iterations.
        BellTables tables;
        // Besides the result, the number of bells read must equal the 10,000 written.
        if (ReadBellFile(benchFile(), tables, messages) != 0 || tables.AlarmCount != 10000) {
            state.SkipWithError("cannot read the bell file");
        }
        benchmark::DoNotOptimize(tables);
    }
    // The size is taken before the file is removed.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(benchFile()));
    std::filesystem::remove(benchFile());
}
BENCHMARK(BM_ReadBellFile)->Unit(benchmark::kMillisecond);

// Peak resident size of this process so far, from getrusage; on Linux ru_maxrss is in kilobytes.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

// With exactly two arguments, --write-sample and --read-peak run once and exit; any other command
// line goes to Google Benchmark.
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-sample") == 0) {
        NoMessages messages;
        return WriteBellFile(argv[2], sampleTables(), messages) == 0 ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--read-peak") == 0) {
        NoMessages messages;
        const long before = peakKilobytes();
        BellTables tables;
        const int result = ReadBellFile(argv[2], tables, messages);
        // The peak only grows, so after - before is how far reading raised the peak beyond what
        // the process had already used.
        const long after = peakKilobytes();
        std::printf("read %d bells, %d exceptions (result %d)\n", tables.AlarmCount,
                    tables.gExList.ExCnt, result);
        std::printf("peak memory: %ld KiB before reading, %ld KiB after (%ld KiB for reading)\n",
                    before, after, after - before);
        // ReadBellFile's result becomes the exit status, 0 when the read succeeded.
        return result;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
