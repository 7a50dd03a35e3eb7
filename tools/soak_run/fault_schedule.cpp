/*
 * Drives the simulator's faults from the soak's elapsed seconds. Tick starts each fault at its
 * fixed second of the 300-second cycle and ends it when its length has passed. Each fault is
 * logged as a window with wall-clock times. Quiet tells the caller when starting a run would meet
 * a fault.
 */
#include "fault_schedule.h"

#include "platform/local_time.h"

namespace quorvel::soak {

namespace {

constexpr int64_t kUnplugAt = 20;
constexpr int64_t kNoiseAt = 90;
constexpr int64_t kSilenceAt = 120;
constexpr int64_t kSlowAt = 210;
constexpr int64_t kMinuteSeconds = 60;
constexpr int64_t kStartMarginSeconds = 8;
constexpr int64_t kFaultStarts[] = {kUnplugAt, kNoiseAt, kSilenceAt, kSlowAt};

}  // namespace

void CFaultSchedule::Tick(int64_t elapsedSeconds) {
    // Calls within the same second are ignored, so a fault begins only once even though Tick runs
    // on every poll.
    if (elapsedSeconds == lastSecond_) return;
    lastSecond_ = elapsedSeconds;
    // Ending comes before starting because EndCurrent clears every fault. If a new fault were
    // added first, it would be wiped at once.
    if (endsAt_ >= 0 && elapsedSeconds >= endsAt_) EndCurrent();
    const int64_t second = elapsedSeconds % kCycleSeconds;
    if (second == kUnplugAt) {
        const int back = std::uniform_int_distribution<int>(5, 40)(random_);
        device_.Vanish(back * 1000);
        Begin("unplug", back);
    } else if (second == kNoiseAt) {
        device_.Faults().Add(0, sim::CFault{sim::FaultKind::kGarbage, 3, 5});
        Begin("noise", 10);
    } else if (second == kSilenceAt) {
        device_.Faults().Add(0, sim::CFault{sim::FaultKind::kNoReply, 0, -1});
        Begin("silence", kMinuteSeconds);
    } else if (second == kSlowAt) {
        device_.Faults().Add(0, sim::CFault{sim::FaultKind::kDelay, 700, -1});
        Begin("slow", kMinuteSeconds);
    }
}

bool CFaultSchedule::Quiet(int64_t elapsedSeconds) const {
    if (endsAt_ >= 0) return false;
    const int64_t second = elapsedSeconds % kCycleSeconds;
    for (const int64_t at : kFaultStarts) {
        // At second 85, noise begins in 5 ≤ 8 seconds, so the schedule is not quiet.
        if (second <= at && at - second <= kStartMarginSeconds) return false;
    }
    return true;
}

void CFaultSchedule::Begin(const std::string& kind, int64_t seconds) {
    windows_.push_back({kind, NowSeconds(), 0});
    // endsAt_ is counted in elapsed seconds. For example, an unplug at 20 with back = 12 ends at
    // 32.
    endsAt_ = lastSecond_ + seconds;
}

void CFaultSchedule::EndCurrent() {
    device_.Faults().Clear();
    // This is reached only while endsAt_ ≥ 0, which Begin sets after pushing a window, so back()
    // exists.
    windows_.back().to = NowSeconds();
    endsAt_ = -1;
}

void CFaultSchedule::Finish() {
    if (endsAt_ >= 0) EndCurrent();
}

}  // namespace quorvel::soak
