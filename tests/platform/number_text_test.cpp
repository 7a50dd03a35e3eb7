/*
 * Checks the readers that take a number from the start of text: a decimal, a signed whole number
 * and an unsigned whole number.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel {
namespace {

TEST(NumberText, ReadsTheLeadingNumberLikeAtof) {
    // Leading spaces and a sign are accepted, and reading stops at the first character that does
    // not fit, so "1,5" gives 1 and "2e" gives 2. Text with no number gives 0, including "nan",
    // "inf" and "0x10".
    const std::pair<const char*, double> cases[] = {
        {"37.6", 37.6}, {"  -12.5abc", -12.5}, {"+3", 3.0},     {"1e3", 1000.0}, {".5", 0.5},
        {"5.", 5.0},    {"abc", 0.0},          {"", 0.0},       {"-", 0.0},      {"nan", 0.0},
        {"inf", 0.0},   {"0x10", 0.0},         {"1e-400", 0.0}, {"1,5", 1.0},    {"2e", 2.0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(LeadingDecimal(text), value) << text;
    // A decimal too large to hold comes out as HUGE_VAL with the text's sign.
    EXPECT_EQ(LeadingDecimal("1e999"), HUGE_VAL);
    EXPECT_EQ(LeadingDecimal("-1e999"), -HUGE_VAL);
}

TEST(NumberText, ReadsLeadingWholeNumbers) {
    // Reading stops at the decimal point, and values beyond 32 bits clamp to INT32_MAX or
    // INT32_MIN.
    const std::pair<const char*, int32_t> ints[] = {
        {"42", 42},
        {" -7x", -7},
        {"+3", 3},
        {"abc", 0},
        {"", 0},
        {"12.9", 12},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
    };
    for (const auto& [text, value] : ints)
        EXPECT_EQ(LeadingInteger(text), value) << text;
    // "-1" and an out-of-range value both give 4294967295, while "-0" stays 0.
    const std::pair<const char*, uint32_t> unsignedCases[] = {
        {"100000", 100000u},          {"-1", 4294967295u}, {"-0", 0u},
        {"99999999999", 4294967295u}, {"x", 0u},
    };
    for (const auto& [text, value] : unsignedCases)
        EXPECT_EQ(LeadingUnsigned(text), value) << text;
}

}  // namespace
}  // namespace quorvel
