/*
 * Checks that the date and time formatters zero-pad every field to two digits but leave the year
 * unpadded.
 */
#include "platform/local_time.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(LocalTime, FormatsPadEverythingButTheYear) {
    const CLocalTime t{2024, 3, 7, 9, 5, 1};
    EXPECT_EQ(FormatDateTime(t), "2024/03/07 09:05:01");
    EXPECT_EQ(FormatFileStamp(t), "2024-03-07_09-05-01");
    // The three-digit year 987 stays three digits.
    EXPECT_EQ(FormatDate({987, 12, 31, 23, 59, 59}), "987/12/31");
    EXPECT_EQ(FormatTime({2024, 12, 31, 23, 59, 59}), "23:59:59");
}

}  // namespace
}  // namespace quorvel
