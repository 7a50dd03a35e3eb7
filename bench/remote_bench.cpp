// Remote control's costs on loopback, against a simulated stirrer paced at 9600 baud:
//  1. a command from a client to its frame on the wire: StartStirring is called, and the
//     time until the simulator has received the motor's switch-on frame is taken; the
//     exchanges before it (set speed, then the switch request itself) take 18 bytes of
//     wire time (18.75 ms), and the rest is ours (target: median under 30 ms on top);
//  2. a sample to 20 subscribed clients: while the plate heats, each new temperature the
//     controller tells is timed to its arrival at every one of 20 clients (target: the
//     last of them within 100 ms);
//  3. what serving them costs: the process's processor time for 10 s of heating with the
//     20 subscriptions, less the clients' own threads and less 10 s of heating with none
//     (target: under 1 % of a core).
//
//   build/bench/remote_bench [--commands 30]
//
// Prints key=value lines.
#include <grpcpp/grpcpp.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "HotPlate.grpc.pb.h"
#include "Stirring.grpc.pb.h"
#include "engine/control/instrument_controller.h"
#include "engine/control/task_queue.h"
#include "platform/clock.h"
#include "served_stirrer.h"
#include "sim_device.h"

namespace {

using namespace quorvel;
namespace stirring = sila2::com::quorvel::mixing::stirring::v1;
namespace hotplate = sila2::com::quorvel::heatingcooling::hotplate::v1;
using CClock = std::chrono::steady_clock;

constexpr int kClients = 20;
constexpr double kWireBeforeSwitchMs = 18 * sim::CSimDevice::kByteMs;

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// When the controller told each temperature (tenths), on its owner thread.
class CReadingTimes final : public CControllerObserver {
public:
    void OnReading(CRunKind kind, int32_t /*set*/, int32_t shown) override {
        if (kind != CRunKind::kTemp) return;
        const std::lock_guard<std::mutex> guard(mutex);
        if (told.count(shown) == 0) told[shown] = CClock::now();
    }
    std::mutex mutex;
    std::map<int32_t, CClock::time_point> told;
};

double NowMs() {
    return std::chrono::duration<double, std::milli>(CClock::now().time_since_epoch()).count();
}

// The simulator's transcript counts from its start: that start on our clock, from the
// last reply on a quiet line.
double SimulatorStartMs(sim::CSimDevice& device) {
    const std::vector<sim::CTranscriptEntry> entries = device.Transcript().Entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->request) return static_cast<double>(device.LastReplyEndNs()) / 1e6 - it->ms;
    }
    return 0;
}

// Time from the call until the simulator got the motor's switch-on frame.
std::vector<double> CommandToFrame(stirring::Stirring::Stub& stub, sim::CSimDevice& device,
                                   int commands) {
    std::vector<double> ms;
    double startMs = 0;
    for (int i = 0; i < commands + 1; ++i) {
        const double sent = NowMs() - startMs;
        grpc::ClientContext start;
        stirring::StartStirring_Parameters parameters;
        parameters.mutable_speed()->set_value(300 + 10 * (i % 20));
        stirring::StartStirring_Responses started;
        if (!stub.StartStirring(&start, parameters, &started).ok()) continue;
        for (int wait = 0; wait < 200; ++wait) {
            double at = -1;
            for (const sim::CTranscriptEntry& e : device.Transcript().Entries()) {
                if (e.request && e.ms >= sent && e.bytes.size() > 2 && e.bytes[1] == 0xC3 &&
                    e.bytes[2] == 1) {
                    at = e.ms;
                    break;
                }
            }
            if (at >= 0) {
                if (i > 0) ms.push_back(at - sent);  // the first only sets the clocks
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        grpc::ClientContext stop;
        stirring::StopStirring_Responses stopped;
        stub.StopStirring(&stop, {}, &stopped);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (i == 0) startMs = SimulatorStartMs(device);
        device.Transcript().Clear();
    }
    return ms;
}

// Subscribers that note when each temperature arrived; their own processor time too.
class CSubscribers {
public:
    CSubscribers(const std::shared_ptr<grpc::Channel>& channel, int count) {
        for (int i = 0; i < count; ++i) {
            threads_.emplace_back([this, channel] {
                auto stub = hotplate::HotPlate::NewStub(channel);
                grpc::ClientContext context;
                {
                    const std::lock_guard<std::mutex> guard(mutex_);
                    contexts_.push_back(&context);
                }
                auto reader = stub->Subscribe_ActualTemperature(&context, {});
                hotplate::Subscribe_ActualTemperature_Responses value;
                std::map<int32_t, CClock::time_point> seen;
                while (reader->Read(&value)) {
                    const auto tenths =
                        static_cast<int32_t>(value.actualtemperature().value() * 10 + 0.5);
                    seen.emplace(tenths, CClock::now());
                }
                reader->Finish();
                const std::lock_guard<std::mutex> guard(mutex_);
                arrivals_.push_back(std::move(seen));
                cpuSeconds_ += ThreadCpuSeconds();
            });
        }
    }
    // Ends the subscriptions: the arrivals per client, and the clients' processor time.
    std::vector<std::map<int32_t, CClock::time_point>> Stop(double* cpuSeconds) {
        for (;;) {
            {
                const std::lock_guard<std::mutex> guard(mutex_);
                if (contexts_.size() == threads_.size()) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        {
            const std::lock_guard<std::mutex> guard(mutex_);
            for (grpc::ClientContext* context : contexts_)
                context->TryCancel();
        }
        for (std::thread& t : threads_)
            t.join();
        *cpuSeconds = cpuSeconds_;
        return arrivals_;
    }

private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
    std::vector<grpc::ClientContext*> contexts_;
    std::vector<std::map<int32_t, CClock::time_point>> arrivals_;
    double cpuSeconds_ = 0;
};

void Heat(CInstrumentController& controller, CTaskQueue& queue, bool on) {
    std::atomic<bool> done{false};
    queue.Post([&] {
        std::string complaint;
        CRunRequest request;
        request.temp = "300";
        request.heatMode = 1;
        if (on) {
            controller.Start(CRunKind::kTemp, request, &complaint);
        } else {
            controller.Stop(CRunKind::kTemp);
        }
        done = true;
    });
    while (!done.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace

int main(int argc, char** argv) {
    int commands = 30;
    if (argc == 3 && std::strcmp(argv[1], "--commands") == 0) commands = std::atoi(argv[2]);
    bench::CServedStirrer served;
    CReadingTimes readings;
    if (served.Start("remote-bench", &readings) != 0) return 1;
    sim::CSimDevice& device = served.device;
    CTaskQueue& queue = served.queue;
    CInstrumentController& controller = *served.controller;
    const bench::COwnerLoop owner(queue);
    const auto channel = grpc::CreateChannel(served.Target(), grpc::InsecureChannelCredentials());

    const auto stub = stirring::Stirring::NewStub(channel);
    const std::vector<double> frameMs = CommandToFrame(*stub, device, commands);
    std::printf("commands=%zu\ncommand_to_frame_median_ms=%.1f\n", frameMs.size(), Median(frameMs));
    std::printf("command_to_frame_max_ms=%.1f\n",
                frameMs.empty() ? 0.0 : *std::max_element(frameMs.begin(), frameMs.end()));
    std::printf("wire_before_frame_ms=%.2f\nours_median_ms=%.1f\n", kWireBeforeSwitchMs,
                Median(frameMs) - kWireBeforeSwitchMs);

    constexpr int kPhaseMs = 10000;
    Heat(controller, queue, true);
    const double idleStart = ProcessCpuSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(kPhaseMs));
    const double idleCpu = ProcessCpuSeconds() - idleStart;

    const double servedStart = ProcessCpuSeconds();
    CSubscribers subscribers(channel, kClients);
    // Values told before every client had subscribed reach them as the current value.
    const auto subscribed = CClock::now() + std::chrono::seconds(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(kPhaseMs));
    double clientCpu = 0;
    const auto arrivals = subscribers.Stop(&clientCpu);
    const double servedCpu = ProcessCpuSeconds() - servedStart;
    Heat(controller, queue, false);

    std::vector<double> lastArrivalMs;
    {
        const std::lock_guard<std::mutex> guard(readings.mutex);
        for (const auto& [tenths, told] : readings.told) {
            if (told < subscribed) continue;
            double latest = -1;
            for (const auto& client : arrivals) {
                const auto it = client.find(tenths);
                if (it == client.end()) {
                    latest = -1;
                    break;
                }
                latest = std::max(
                    latest, std::chrono::duration<double, std::milli>(it->second - told).count());
            }
            if (latest >= 0) lastArrivalMs.push_back(latest);
        }
    }
    std::printf("clients=%d\nsamples_to_every_client=%zu\n", kClients, lastArrivalMs.size());
    std::printf("sample_to_last_client_median_ms=%.2f\n", Median(lastArrivalMs));
    std::printf("sample_to_last_client_max_ms=%.2f\n",
                lastArrivalMs.empty()
                    ? 0.0
                    : *std::max_element(lastArrivalMs.begin(), lastArrivalMs.end()));
    const double serving = servedCpu - clientCpu - idleCpu;
    std::printf("heating_alone_core_percent=%.2f\nserving_core_percent=%.2f\n",
                idleCpu * 100.0 / (kPhaseMs / 1000.0), serving * 100.0 / (kPhaseMs / 1000.0));
    served.server->Shutdown(1000);
    return 0;
}
