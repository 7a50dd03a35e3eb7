// Remote control under load on loopback: one served simulated stirrer (paced at 9600 baud)
// stirs, heats and records, started by a client, while 100 clients hold subscriptions
// open (speed, temperature, latest sample, sample count, stirring state) and others read
// properties 500 times a second. Measured over the run:
//  - the instrument's samples: how many a second, and any gap (a second without one, or a
//    sample that says the instrument was silent; target: one a second, no gap);
//  - the resident memory at the start, the middle and the end (target: flat);
//  - the latency of the property reads (median, maximum) and how many failed.
// The run counts after 5 s in which the clients are already at work (the reads and values
// count them too), so the caches and pools of both ends are filled when it starts.
//
//   build/bench/remote_load_bench [--seconds 60]
//
// Prints key=value lines.
#include <grpcpp/grpcpp.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "HotPlate.grpc.pb.h"
#include "InstrumentStatus.grpc.pb.h"
#include "LockController.grpc.pb.h"
#include "Recording.grpc.pb.h"
#include "SiLAService.grpc.pb.h"
#include "Stirring.grpc.pb.h"
#include "served_stirrer.h"

namespace {

using namespace quorvel;
namespace stirring = sila2::com::quorvel::mixing::stirring::v1;
namespace hotplate = sila2::com::quorvel::heatingcooling::hotplate::v1;
namespace recording = sila2::com::quorvel::mixing::recording::v1;
namespace status = sila2::com::quorvel::mixing::instrumentstatus::v1;
namespace service = sila2::org::silastandard::core::silaservice::v1;
namespace lockpb = sila2::org::silastandard::core::lockcontroller::v1;
using CClock = std::chrono::steady_clock;

constexpr int kSubscribers = 100;
constexpr int kReadsPerSecond = 500;
constexpr int kReaders = 5;
constexpr int kWarmUpSeconds = 5;

double Ms(CClock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Resident memory, and the part of the heap in use (all arenas): a leak grows both, the
// allocator keeping freed memory for its threads grows only the first.
struct CMemory {
    long residentKb = 0;
    long heapInUseKb = 0;
};

CMemory MemoryNow() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return {resident * (sysconf(_SC_PAGESIZE) / 1024),
            static_cast<long>(mallinfo2().uordblks / 1024)};
}

// Each sample the controller tells, on its owner thread.
class CSamples final : public CControllerObserver {
public:
    void OnSample(const CRunSample& sample) override {
        const std::lock_guard<std::mutex> guard(mutex);
        if (!counting) return;
        times.push_back(sample.time);
        silentSeconds += sample.gapSeconds;
        const auto now = CClock::now();
        if (!arrivals.empty()) longestMs = std::max(longestMs, Ms(now - arrivals.back()));
        arrivals.push_back(now);
    }
    std::mutex mutex;
    bool counting = false;
    std::vector<int64_t> times;
    std::vector<CClock::time_point> arrivals;
    int64_t silentSeconds = 0;
    double longestMs = 0;
};

// Reads one property of the rotation; true when it answered.
bool ReadProperty(const std::shared_ptr<grpc::Channel>& channel, int which) {
    grpc::ClientContext context;
    switch (which % 4) {
        case 0: {
            service::Get_ServerName_Responses name;
            return service::SiLAService::NewStub(channel)->Get_ServerName(&context, {}, &name).ok();
        }
        case 1: {
            status::Get_Model_Responses model;
            return status::InstrumentStatus::NewStub(channel)->Get_Model(&context, {}, &model).ok();
        }
        case 2: {
            lockpb::Get_IsLocked_Responses locked;
            return lockpb::LockController::NewStub(channel)
                ->Get_IsLocked(&context, {}, &locked)
                .ok();
        }
        default: {
            status::Get_Port_Responses port;
            return status::InstrumentStatus::NewStub(channel)->Get_Port(&context, {}, &port).ok();
        }
    }
}

// Readers that share the rate between them, each paced on its own schedule from Go on.
// Their records are made before they start, so the process does not grow with them.
class CReaders {
public:
    CReaders(const std::shared_ptr<grpc::Channel>& channel, int perSecond, int count, int seconds)
        : latencies_(static_cast<size_t>(count),
                     std::vector<double>(static_cast<size_t>(perSecond / count) *
                                         static_cast<size_t>(seconds + 5))),
          kept_(static_cast<size_t>(count), 0) {
        const auto period = std::chrono::microseconds(1000000LL * count / perSecond);
        for (int r = 0; r < count; ++r) {
            threads_.emplace_back([this, channel, period, r, count] {
                while (!go_.load() && !stop_.load())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                std::vector<double>& latencies = latencies_[static_cast<size_t>(r)];
                size_t kept = 0;
                int failed = 0;
                auto next = CClock::now() + period * r / count;
                for (int i = r; !stop_.load(); ++i) {
                    std::this_thread::sleep_until(next);
                    next += period;
                    const auto sent = CClock::now();
                    if (!ReadProperty(channel, i)) ++failed;
                    if (kept < latencies.size()) latencies[kept++] = Ms(CClock::now() - sent);
                }
                const std::lock_guard<std::mutex> guard(mutex_);
                kept_[static_cast<size_t>(r)] = kept;
                failed_ += failed;
            });
        }
    }
    void Go() { go_ = true; }
    // The latency of every read, and how many failed.
    std::vector<double> Stop(int* failed) {
        stop_ = true;
        for (std::thread& t : threads_)
            t.join();
        *failed = failed_;
        std::vector<double> all;
        for (size_t r = 0; r < latencies_.size(); ++r) {
            const auto kept = static_cast<std::ptrdiff_t>(kept_[r]);
            all.insert(all.end(), latencies_[r].begin(), latencies_[r].begin() + kept);
        }
        return all;
    }

private:
    std::atomic<bool> go_{false};
    std::atomic<bool> stop_{false};
    std::vector<std::vector<double>> latencies_;
    std::vector<size_t> kept_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    int failed_ = 0;
};

// Open subscriptions to the instrument's observable properties, read until cancelled.
class CSubscribers {
public:
    CSubscribers(const std::shared_ptr<grpc::Channel>& channel, int count) {
        for (int i = 0; i < count; ++i) {
            contexts_.push_back(std::make_unique<grpc::ClientContext>());
            threads_.emplace_back([this, channel, i, context = contexts_.back().get()] {
                switch (i % kKinds) {
                    case 0:
                        Drain(i % kKinds,
                              stirring::Stirring::NewStub(channel)->Subscribe_ActualSpeed(context,
                                                                                          {}));
                        break;
                    case 1:
                        Drain(i % kKinds,
                              hotplate::HotPlate::NewStub(channel)->Subscribe_ActualTemperature(
                                  context, {}));
                        break;
                    case 2:
                        Drain(i % kKinds,
                              recording::Recording::NewStub(channel)->Subscribe_LatestSample(
                                  context, {}));
                        break;
                    case 3:
                        Drain(i % kKinds,
                              recording::Recording::NewStub(channel)->Subscribe_SampleCount(context,
                                                                                            {}));
                        break;
                    default:
                        Drain(i % kKinds,
                              stirring::Stirring::NewStub(channel)->Subscribe_IsStirring(context,
                                                                                         {}));
                        break;
                }
            });
        }
    }
    ~CSubscribers() {
        for (const auto& context : contexts_)
            context->TryCancel();
        for (std::thread& t : threads_)
            t.join();
    }
    static constexpr int kKinds = 5;
    static constexpr const char* kKindNames[kKinds] = {
        "actual_speed", "actual_temperature", "latest_sample", "sample_count", "is_stirring"};
    // The values each kind of subscription received, all its clients together.
    long Values(int kind) const { return values_[kind].load(); }

private:
    template <class Response>
    void Drain(int kind, std::unique_ptr<grpc::ClientReader<Response>> reader) {
        Response value;
        while (reader->Read(&value))
            ++values_[kind];
        reader->Finish();
    }

    std::vector<std::unique_ptr<grpc::ClientContext>> contexts_;
    std::vector<std::thread> threads_;
    std::array<std::atomic<long>, kKinds> values_{};
};

double Percentile(std::vector<double> values, double at) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(at * static_cast<double>(values.size() - 1))];
}

// Starts stirring, heating and recording as a client does; true when all three run.
bool StartRuns(const std::shared_ptr<grpc::Channel>& channel) {
    grpc::ClientContext stir;
    stirring::StartStirring_Parameters speed;
    speed.mutable_speed()->set_value(400);
    stirring::StartStirring_Responses stirred;
    grpc::ClientContext heat;
    hotplate::StartHeating_Parameters temperature;
    temperature.mutable_temperature()->set_value(60);
    temperature.mutable_heatingmode()->set_value(1);
    hotplate::StartHeating_Responses heated;
    grpc::ClientContext record;
    recording::StartRecording_Responses recorded;
    return stirring::Stirring::NewStub(channel)->StartStirring(&stir, speed, &stirred).ok() &&
           hotplate::HotPlate::NewStub(channel)->StartHeating(&heat, temperature, &heated).ok() &&
           recording::Recording::NewStub(channel)->StartRecording(&record, {}, &recorded).ok();
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 60;
    if (argc == 3 && std::strcmp(argv[1], "--seconds") == 0) seconds = std::atoi(argv[2]);
    if (seconds < 2) {
        std::fprintf(stderr, "usage: remote_load_bench [--seconds N], N at least 2\n");
        return 2;
    }
    bench::CServedStirrer served;
    CSamples samples;
    if (served.Start("remote-load-bench", &samples) != 0) return 1;
    int rc = 0;
    {
        const bench::COwnerLoop owner(served.queue);
        const auto channel =
            grpc::CreateChannel(served.Target(), grpc::InsecureChannelCredentials());
        if (!StartRuns(channel)) {
            std::fprintf(stderr, "remote_load_bench: the runs did not start\n");
            rc = 1;
        } else {
            // Subscribers and readers on connections of their own, as separate clients.
            grpc::ChannelArguments own;
            own.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
            const std::string target = served.Target();
            const auto watchers =
                grpc::CreateCustomChannel(target, grpc::InsecureChannelCredentials(), own);
            const auto readersChannel =
                grpc::CreateCustomChannel(target, grpc::InsecureChannelCredentials(), own);
            CSubscribers subscribers(watchers, kSubscribers);
            CReaders readers(readersChannel, kReadsPerSecond, kReaders, seconds + kWarmUpSeconds);
            readers.Go();
            // The first seconds fill the caches and pools of both ends; the run counts after.
            std::this_thread::sleep_for(std::chrono::seconds(kWarmUpSeconds));
            {
                const std::lock_guard<std::mutex> guard(samples.mutex);
                samples.counting = true;
            }
            const CMemory start = MemoryNow();
            std::this_thread::sleep_for(std::chrono::milliseconds(seconds * 500));
            const CMemory middle = MemoryNow();
            std::this_thread::sleep_for(std::chrono::milliseconds(seconds * 500));
            const CMemory end = MemoryNow();
            int failed = 0;
            const std::vector<double> latencies = readers.Stop(&failed);
            {
                const std::lock_guard<std::mutex> guard(samples.mutex);
                samples.counting = false;
            }
            int gaps = 0;
            const std::lock_guard<std::mutex> guard(samples.mutex);
            for (size_t i = 1; i < samples.times.size(); ++i) {
                if (samples.times[i] - samples.times[i - 1] > 1) ++gaps;
            }
            std::printf("seconds=%d\nwarm_up_seconds=%d\nsubscriptions=%d\n", seconds,
                        kWarmUpSeconds, kSubscribers);
            for (int kind = 0; kind < CSubscribers::kKinds; ++kind) {
                std::printf("values_%s=%ld\n", CSubscribers::kKindNames[kind],
                            subscribers.Values(kind));
            }
            std::printf("samples=%zu\nsamples_per_second=%.3f\nsample_gaps=%d\n",
                        samples.times.size(), static_cast<double>(samples.times.size()) / seconds,
                        gaps);
            std::printf("silent_seconds=%lld\nlongest_between_samples_ms=%.1f\n",
                        static_cast<long long>(samples.silentSeconds), samples.longestMs);
            std::printf("reads=%zu\nreads_per_second=%.1f\nreads_failed=%d\n", latencies.size(),
                        static_cast<double>(latencies.size()) / (seconds + kWarmUpSeconds), failed);
            std::printf("read_median_ms=%.2f\nread_p99_ms=%.2f\nread_max_ms=%.2f\n",
                        Percentile(latencies, 0.5), Percentile(latencies, 0.99),
                        Percentile(latencies, 1.0));
            std::printf("rss_start_kb=%ld\nrss_middle_kb=%ld\nrss_end_kb=%ld\n", start.residentKb,
                        middle.residentKb, end.residentKb);
            std::printf(
                "heap_in_use_start_kb=%ld\nheap_in_use_middle_kb=%ld\n"
                "heap_in_use_end_kb=%ld\n",
                start.heapInUseKb, middle.heapInUseKb, end.heapInUseKb);
        }
        served.server->Shutdown(1000);
    }
    // The owner loop has ended: this thread is the controller's owner now.
    served.controller->StopEverything();
    return rc;
}
