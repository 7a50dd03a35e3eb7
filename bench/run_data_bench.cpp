// Memory per recorded sample and the time to export a 24-hour recording (86,400 samples,
// one a second) to CSV.
//
//   build/bench/run_data_bench --benchmark_format=json
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/experiment/mag_exp.h"

namespace {

using namespace quorvel;

// One sample per second for a day; sample i is stamped kStart + i, so times rise by one.
constexpr int kDay = 86400;
constexpr int64_t kStart = 1714979289;

void Record(CMagExp* exp, int samples) {
    for (int i = 0; i < samples; ++i) {
        // The fourth field cycles with period 40, the fifth with period 100, and the last is
        // always 0.
        exp->AppendSample(CRunSample{kStart + i, 500, 480 + i % 40, 600, 550 + i % 100, 0});
    }
}

// The heap is read after the empty object is made, so bytes_per_sample counts only the growth from
// the samples. For example, 8,640,000 bytes over 86,400 samples gives 100.
void BM_MemoryPerSample(benchmark::State& state) {
    double bytesPerSample = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        auto exp = std::make_unique<CMagExp>();
        const size_t withObject = mallinfo2().uordblks;
        Record(exp.get(), kDay);
        bytesPerSample = static_cast<double>(mallinfo2().uordblks - withObject) / kDay;
        benchmark::DoNotOptimize(before);
    }
    state.counters["bytes_per_sample"] = bytesPerSample;
}
BENCHMARK(BM_MemoryPerSample)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ExportDay(benchmark::State& state) {
    CMagExp exp;
    // Recording happens once before the loop, so only the export is timed; the process id in the
    // path keeps concurrent runs apart, and the file is removed afterwards.
    Record(&exp, kDay);
    const std::string path = "/tmp/quorvel-export-bench-" + std::to_string(getpid()) + ".csv";
    for (auto _ : state) {
        if (exp.ExportCsv(path) != 0) state.SkipWithError("export failed");
    }
    std::remove(path.c_str());
    state.counters["samples"] = kDay;
}
BENCHMARK(BM_ExportDay)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
