#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "device/mag_commands.h"
#include "support/sim_rig.h"

namespace quorvel {
namespace {

using test::CMagSimRig;

// Several threads share one channel as the workers and the panel do: every request on
// the wire must be followed by its own reply before the next request starts.
TEST(MagConcurrency, TransactionsFromManyThreadsNeverInterleave) {
    CMagSimRig rig(9);
    constexpr int kThreads = 5;
    constexpr int kEach = 20;
    const uint8_t codes[kThreads] = {MAG_C_READ_SPEED, MAG_C_READ_TEMP, MAG_C_READ_TIME,
                                     MAG_C_READ_STATUS, MAG_C_SET_SPEED};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, code = codes[t]] {
            for (int i = 0; i < kEach; ++i) {
                CMagReply reply;
                const int rc = code == MAG_C_SET_SPEED ? rig.proc.TransactC(code, 300 + i, 2)
                                                       : rig.proc.TransactC(code, 0, 0, &reply);
                if (rc != 0) ++failures;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
    const auto entries = rig.device.Transcript().Entries();
    ASSERT_EQ(entries.size(), 2u * kThreads * kEach);
    for (size_t i = 0; i < entries.size(); i += 2) {
        ASSERT_TRUE(entries[i].request) << i;
        ASSERT_FALSE(entries[i + 1].request) << i;
        EXPECT_EQ(entries[i + 1].bytes[1], entries[i].bytes[1]) << "reply " << i + 1;
    }
}

}  // namespace
}  // namespace quorvel
