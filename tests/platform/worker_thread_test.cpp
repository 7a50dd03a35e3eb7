#include "platform/worker_thread.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/clock.h"
#include "platform/stop_context.h"

namespace quorvel {
namespace {

TEST(WorkerThread, ReportsTheExitCodeOfItsBody) {
    const auto worker = CWorkerThread::Start([] { return 7; });
    ASSERT_TRUE(worker);
    worker->Join();
    EXPECT_TRUE(worker->Finished());
    EXPECT_EQ(worker->ExitCode(), 7);
}

TEST(WorkerThread, StopRequestCutsALongSleepShort) {
    bool slept = true;
    const int64_t start = MonotonicMs();
    {
        const auto worker = CWorkerThread::Start([&] {
            slept = SleepUnlessStopped(60000);
            return 0;
        });
        SleepMs(50);
    }  // the destructor requests the stop and joins
    EXPECT_FALSE(slept);
    EXPECT_LT(MonotonicMs() - start, 5000);
}

TEST(WorkerThread, OtherThreadsSleepTheirFullTime) {
    EXPECT_FALSE(StopRequested());
    const int64_t start = MonotonicMs();
    EXPECT_TRUE(SleepUnlessStopped(30));
    EXPECT_GE(MonotonicMs() - start, 30);
}

// The action is held until the stop is raised and a little longer: a stop request that
// did not wait for it would return before the action's effect.
TEST(WorkerThread, AStopRequestWaitsForTheGatedActionAndNoneRunsAfterIt) {
    std::atomic<bool> entered{false};
    std::atomic<bool> done{false};
    std::atomic<int> after{0};
    const auto worker = CWorkerThread::Start([&] {
        RunUnlessStopped([&] {
            entered = true;
            while (!StopRequested())
                SleepMs(1);
            SleepMs(100);
            done = true;
        });
        RunUnlessStopped([&] { ++after; });
        return 0;
    });
    ASSERT_TRUE(worker);
    while (!entered)
        SleepMs(1);
    worker->RequestStop();
    EXPECT_TRUE(done) << "the stop request returned while the action was in progress";
    worker->Join();
    EXPECT_EQ(after, 0);
}

}  // namespace
}  // namespace quorvel
