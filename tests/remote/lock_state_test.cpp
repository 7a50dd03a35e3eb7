#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "remote/lock_state.h"

namespace quorvel::remote {
namespace {

using CAdmit = CLockState::CAdmit;

TEST(LockState, OnlyTheHolderIsAdmittedAndOnlyTheHolderUnlocks) {
    CLockState lock;
    const std::string mine = "mine";
    const std::string other = "other";
    EXPECT_EQ(lock.Admit(nullptr, 0), CAdmit::kFree);
    EXPECT_EQ(lock.Unlock(mine, 0), CLockState::kNotLocked);
    ASSERT_EQ(lock.Lock(mine, 0, 0), CLockState::kDone);
    EXPECT_EQ(lock.Lock(other, 0, 1), CLockState::kAlreadyLocked);
    EXPECT_EQ(lock.Admit(&mine, 2), CAdmit::kHolder);
    EXPECT_EQ(lock.Admit(&other, 2), CAdmit::kWrong);
    EXPECT_EQ(lock.Admit(nullptr, 2), CAdmit::kMissing);
    EXPECT_EQ(lock.Unlock(other, 3), CLockState::kWrongIdentifier);
    EXPECT_TRUE(lock.IsLocked(3));
    EXPECT_EQ(lock.Unlock(mine, 4), CLockState::kDone);
    EXPECT_FALSE(lock.IsLocked(4));
    EXPECT_EQ(lock.Admit(&other, 5), CAdmit::kFree);
}

// A lock with a timeout falls open when its holder is silent for that long; each of the
// holder's calls starts the time again. A timeout of 0 (or a negative one) never ends.
TEST(LockState, TheTimeoutCountsFromTheHoldersLastCall) {
    CLockState lock;
    const std::string mine = "mine";
    ASSERT_EQ(lock.Lock(mine, 10, 0), CLockState::kDone);
    EXPECT_EQ(lock.Admit(&mine, 9000), CAdmit::kHolder);
    EXPECT_TRUE(lock.IsLocked(18999));
    EXPECT_FALSE(lock.IsLocked(19000));
    EXPECT_EQ(lock.Lock("next", 0, 19000), CLockState::kDone);
    EXPECT_TRUE(lock.IsLocked(int64_t{1} << 50));

    CLockState forever;
    ASSERT_EQ(forever.Lock(mine, -5, 0), CLockState::kDone);
    EXPECT_TRUE(forever.IsLocked(int64_t{1} << 50));
}

// A view says how long the lock holds yet; the listener hears each lock and unlock that
// took effect, and can read the state back from within.
TEST(LockState, AViewFollowsTheLockAndTheListenerHearsEachChange) {
    CLockState lock;
    std::vector<bool> heard;
    lock.SetChangeListener([&] { heard.push_back(lock.View(0).locked); });
    const std::string mine = "mine";
    ASSERT_EQ(lock.Lock(mine, 10, 1000), CLockState::kDone);
    EXPECT_EQ(lock.Lock("other", 10, 1000), CLockState::kAlreadyLocked);
    EXPECT_EQ(lock.Unlock("other", 1000), CLockState::kWrongIdentifier);
    struct CCase {
        int64_t nowMs;
        bool locked;
        int64_t msLeft;
    };
    for (const CCase& c : {CCase{1000, true, 10000}, CCase{4500, true, 6500}, CCase{10999, true, 1},
                           CCase{11000, false, -1}}) {
        const CLockState::CView view = lock.View(c.nowMs);
        EXPECT_EQ(view.locked, c.locked) << c.nowMs;
        EXPECT_EQ(view.msLeft, c.msLeft) << c.nowMs;
    }
    EXPECT_EQ(lock.Admit(&mine, 9000), CAdmit::kHolder);
    EXPECT_EQ(lock.View(10000).msLeft, 9000) << "the holder's call starts the time again";
    EXPECT_EQ(lock.Unlock(mine, 10000), CLockState::kDone);
    ASSERT_EQ(lock.Lock(mine, 0, 20000), CLockState::kDone);
    EXPECT_EQ(lock.View(int64_t{1} << 50).msLeft, -1) << "no timeout";
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace quorvel::remote
