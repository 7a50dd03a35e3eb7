/*
 * Tests CNodeList: by default it reports a limit of 100 that is not enforced, so it keeps every
 * appended value in order, while an enforced limit drops the oldest values, both on append and as
 * soon as the limit is lowered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/program/node_list.h"

namespace quorvel {
namespace {

// Copies the list through its iterators, so its whole contents compare with one vector in order.
template <class T>
std::vector<T> Walk(const CNodeList<T>& list) {
    return std::vector<T>(list.begin(), list.end());
}

TEST(NodeList, AnUnenforcedLimitKeepsEveryValueInOrder) {
    CNodeList<int> list;
    EXPECT_EQ(list.CountLimit(), 100);
    EXPECT_FALSE(list.LimitEnforced());
    std::vector<int> expected;
    for (int i = 0; i < 250; ++i) {
        list.Append(i);
        expected.push_back(i);
    }
    EXPECT_EQ(list.Count(), 250);
    EXPECT_EQ(Walk(list), expected);
    ASSERT_NE(list.At(249), nullptr);
    EXPECT_EQ(*list.At(249), 249);
    // At returns nullptr for any index outside 0..Count()-1, on both sides.
    EXPECT_EQ(list.At(250), nullptr);
    EXPECT_EQ(list.At(-1), nullptr);

    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.begin(), list.end());
    list.Append(7);
    EXPECT_EQ(Walk(list), std::vector<int>{7});
}

TEST(NodeList, AnEnforcedLimitDropsTheOldest) {
    CNodeList<std::string> list(3, true);
    for (const char* s : {"a", "b", "c", "d", "e"})
        list.Append(s);
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"c", "d", "e"}));

    // Lowering an enforced limit trims at once, with no append needed: of c, d, e only the newest
    // two stay.
    list.SetLimit(2, true);
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"d", "e"}));

    // Unenforced, the limit of 2 no longer stops growth, so a third value is kept.
    list.SetLimit(2, false);
    list.Append("f");
    EXPECT_EQ(list.Count(), 3);

    // With an enforced limit of 0 the list holds nothing, so the appended value is dropped at
    // once.
    list.SetLimit(0, true);
    list.Append("g");
    EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
}  // namespace quorvel
