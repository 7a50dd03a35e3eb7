#include "platform/worker_thread.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/stop_context.h"

namespace quorvel {
namespace {

TEST(WorkerThread, ReportsTheExitCodeOfItsBody) {
    CWorkerThread worker([] { return 7; });
    worker.Join();
    EXPECT_TRUE(worker.Finished());
    EXPECT_EQ(worker.ExitCode(), 7);
}

TEST(WorkerThread, StopRequestCutsALongSleepShort) {
    bool slept = true;
    const int64_t start = MonotonicMs();
    {
        CWorkerThread worker([&] {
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

}  // namespace
}  // namespace quorvel
