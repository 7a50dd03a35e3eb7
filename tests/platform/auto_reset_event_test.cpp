/*
 * Checks CAutoResetEvent: a set event is taken by one Wait and is then clear, a limited Wait
 * returns false only after its limit, Wait(-1) is woken by Set from another thread, and a stop
 * request on a CWorkerThread ends that worker's Wait with false without taking or adding a signal.
 */
#include "platform/auto_reset_event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/clock.h"
#include "platform/stop_context.h"
#include "platform/worker_thread.h"

namespace quorvel {
namespace {

TEST(AutoResetEvent, OneWaiterTakesTheSignalAndClearsIt) {
    CAutoResetEvent event(true);
    EXPECT_TRUE(event.Wait(0));
    // The first Wait took the signal, so an immediate second Wait finds it cleared.
    EXPECT_FALSE(event.Wait(0));
    event.Set();
    EXPECT_TRUE(event.Wait(-1));
}

TEST(AutoResetEvent, WaitGivesUpAfterItsLimit) {
    CAutoResetEvent event(false);
    const int64_t start = MonotonicMs();
    EXPECT_FALSE(event.Wait(150));
    EXPECT_GE(MonotonicMs() - start, 150);
}

TEST(AutoResetEvent, SetWakesAWaiterInAnotherThread) {
    CAutoResetEvent event(false);
    std::atomic<bool> taken{false};
    std::thread waiter([&] { taken = event.Wait(-1); });
    // The test passes whether the waiter blocks before Set or after it, because the signal stays
    // until it is taken.
    SleepMs(50);
    event.Set();
    waiter.join();
    EXPECT_TRUE(taken);
}

TEST(AutoResetEvent, StopRequestEndsAWorkersUnlimitedWait) {
    CAutoResetEvent event(false);
    std::atomic<bool> taken{true};
    const auto worker = CWorkerThread::Start([&] {
        taken = event.Wait(-1);
        return 0;
    });
    ASSERT_TRUE(worker);
    SleepMs(50);
    worker->RequestStop();
    worker->Join();
    EXPECT_FALSE(taken);
    EXPECT_FALSE(event.Wait(0)) << "a stopped waiter must not have consumed or set the signal";
}

TEST(AutoResetEvent, AStoppedWorkerLeavesEvenAFreeLockAlone) {
    CAutoResetEvent event(true);
    std::atomic<bool> taken{true};
    std::atomic<bool> stopSeen{false};
    const auto worker = CWorkerThread::Start([&] {
        // The worker only calls Wait after it has seen the stop, so the set event is already
        // available, and yet Wait must return false.
        while (!StopRequested())
            SleepMs(1);
        stopSeen = true;
        taken = event.Wait(-1);
        return 0;
    });
    ASSERT_TRUE(worker);
    worker->RequestStop();
    worker->Join();
    EXPECT_TRUE(stopSeen);
    EXPECT_FALSE(taken);
    EXPECT_TRUE(event.Wait(0)) << "the signal is still there for others";
}

}  // namespace
}  // namespace quorvel
