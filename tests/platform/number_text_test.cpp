#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel {
namespace {

TEST(NumberText, ReadsTheLeadingNumberLikeAtof) {
    const std::pair<const char*, double> cases[] = {
        {"37.6", 37.6}, {"  -12.5abc", -12.5}, {"+3", 3.0},     {"1e3", 1000.0}, {".5", 0.5},
        {"5.", 5.0},    {"abc", 0.0},          {"", 0.0},       {"-", 0.0},      {"nan", 0.0},
        {"inf", 0.0},   {"0x10", 0.0},         {"1e-400", 0.0}, {"1,5", 1.0},    {"2e", 2.0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(LeadingDecimal(text), value) << text;
    EXPECT_EQ(LeadingDecimal("1e999"), HUGE_VAL);
    EXPECT_EQ(LeadingDecimal("-1e999"), -HUGE_VAL);
}

}  // namespace
}  // namespace quorvel
