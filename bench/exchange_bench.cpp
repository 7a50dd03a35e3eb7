// Latency of one speed read (6-byte request, 11-byte reply) against the simulator paced
// at 9600 baud, as overhead over the 17 bytes' wire time, and the station's processor
// time per exchange (the CPU column: this thread only, the simulator runs in another).
// The overhead also holds the simulator's own scheduling delays; reply_to_return_ms is the
// station's share alone: from the simulator's write of the reply's last byte until the
// transaction returns.
//
//   build/bench/exchange_bench --benchmark_format=json
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "device/mag_com_proc.h"
#include "device/mag_commands.h"
#include "mag_sim_model.h"
#include "sim_device.h"

namespace {

using namespace quorvel;

constexpr double kWireMs = 17 * sim::CSimDevice::kByteMs;  // 17.7 ms

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

void BM_ReadSpeedExchange(benchmark::State& state) {
    sim::CSimDevice device(std::make_unique<sim::CMagSimModel>(9), sim::CSimOptions{true, 1.0, {}});
    if (device.Start() != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    CMagComProc proc;
    proc.SetPortName(device.PortPath());
    if (proc.OpenPort() != 0) {
        state.SkipWithError("port not opened");
        return;
    }
    std::vector<double> overheadMs;
    std::vector<double> stationMs;
    CMagReply reply;
    int failures = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        failures += proc.TransactC(MAG_C_READ_SPEED, 0, 0, &reply) != 0;
        const auto end = std::chrono::steady_clock::now();
        const std::chrono::duration<double> took = end - start;
        state.SetIterationTime(took.count());
        overheadMs.push_back(took.count() * 1000.0 - kWireMs);
        const auto endNs =
            std::chrono::duration_cast<std::chrono::nanoseconds>(end.time_since_epoch()).count();
        stationMs.push_back(static_cast<double>(endNs - device.LastReplyEndNs()) / 1e6);
    }
    state.counters["wire_ms"] = kWireMs;
    state.counters["overhead_median_ms"] = Percentile(overheadMs, 0.5);
    state.counters["overhead_p95_ms"] = Percentile(overheadMs, 0.95);
    state.counters["reply_to_return_median_ms"] = Percentile(stationMs, 0.5);
    state.counters["reply_to_return_p95_ms"] = Percentile(stationMs, 0.95);
    state.counters["failures"] = failures;
}

BENCHMARK(BM_ReadSpeedExchange)->UseManualTime()->Iterations(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
