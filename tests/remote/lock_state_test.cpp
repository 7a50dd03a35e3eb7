#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace quorvel::remote
