/*
 * Exercises FormatText, which fills printf-like placeholders from a list of mixed int, double and
 * string values. Placeholders take values strictly in order, and each value is converted to what
 * its placeholder asks for. A placeholder the formatter does not know, or one with no value left,
 * is copied into the output unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "language/language_info.h"
#include "temp_dir.h"

namespace quorvel {
namespace {

// One row holds a format, the values given to it and the exact text expected back.
struct CFormatCase {
    const char* format;
    std::vector<CTextArg> args;
    const char* expected;
};

TEST(FormatText, FillsThePlaceholdersItKnowsInOrder) {
    const CFormatCase cases[] = {
        {"The speed must be between %d and %d rpm.",
         {100, 1500},
         "The speed must be between 100 and 1500 rpm."},
        {"温度应在 %.1f 到 %.1f ℃ 之间。", {25.0, 340.0}, "温度应在 25.0 到 340.0 ℃ 之间。"},
        {"%f|%.0f|%.3f|%lf|%.2lf",
         {1.5, 2.5, 1.0 / 3, 0.25, 7.125},
         "1.500000|2|0.333|0.250000|7.12"},
        {"%s: %i%% done", {std::string("Speed"), 5}, "Speed: 5% done"},
        {"no placeholders", {}, "no placeholders"},
        {"", {1}, ""},
    };
    for (const CFormatCase& c : cases)
        EXPECT_EQ(FormatText(c.format, c.args), c.expected);
}

TEST(FormatText, ConvertsValuesToWhatThePlaceholderAsksFor) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // %d rounds to the nearest whole number, so 1499.6 gives 1500 and -0.2 gives 0 with no minus
    // sign; likewise %.1f of -0.01 gives 0.0. A string holding a number, even with spaces around
    // it, is formatted as that number, while "about 5" is printed as it stands. %s prints numbers
    // in their shortest form, so 100.0 gives 100.
    const CFormatCase cases[] = {
        {"%d", {1499.6}, "1500"},
        {"%d", {-0.2}, "0"},
        {"%.1f", {-0.01}, "0.0"},
        {"%.1f", {7}, "7.0"},
        {"%d", {std::string("42")}, "42"},
        {"%.2f", {std::string(" 3.14159 ")}, "3.14"},
        {"%d", {std::string("about 5")}, "about 5"},
        {"%s", {37.5}, "37.5"},
        {"%s", {100.0}, "100"},
        {"%s", {-12}, "-12"},
        {"%d|%f|%s", {nan, inf, -inf}, "nan|inf|-inf"},
        {"%d", {std::numeric_limits<int>::min()}, "-2147483648"},
    };
    for (const CFormatCase& c : cases)
        EXPECT_EQ(FormatText(c.format, c.args), c.expected);
}

TEST(FormatText, KeepsPlaceholdersWithoutAValueOrThatItDoesNotKnow) {
    // The known forms are %d, %i, %s, %f and %lf, the float ones with a precision from 0 to 15.
    // Flags, widths, the star, %ls, a precision on %d or %s, and an empty precision as in %.f all
    // leave the placeholder as written. %% becomes a single percent sign.
    const CFormatCase cases[] = {
        // missing values
        {"between %d and %d", {5}, "between 5 and %d"},
        {"%.1f to %.1f", {}, "%.1f to %.1f"},
        // extra values are ignored
        {"only %d", {1, 2, 3}, "only 1"},
        // unknown placeholders take no value
        {"%x %d", {5}, "%x 5"},
        {"%n%n%n", {1, 2, 3}, "%n%n%n"},
        {"%p %c %u %e %g", {1, 2, 3, 4, 5}, "%p %c %u %e %g"},
        {"%999999999d", {5}, "%999999999d"},
        {"%.999999999f", {1.0}, "%.999999999f"},
        {"%.16f|%.15f", {1.0, 1.0}, "%.16f|1.000000000000000"},
        {"%-5s %05d %5.1f %*d", {std::string("a"), 1, 2.0, 3}, "%-5s %05d %5.1f %*d"},
        {"%ls %.2d %.s %.f", {std::string("a"), 1, std::string("b"), 1.0}, "%ls %.2d %.s %.f"},
        {"100%", {1}, "100%"},
        {"%", {1}, "%"},
        {"%%d", {1}, "%d"},
        {"%l", {1}, "%l"},
        {"%.", {1}, "%."},
    };
    for (const CFormatCase& c : cases)
        EXPECT_EQ(FormatText(c.format, c.args), c.expected);
}

TEST(FormatText, OutputStaysBoundedWhateverTheFormat) {
    std::string format;
    for (int i = 0; i < 100000; ++i)
        format += "%.15f%999999999d%";
    // The format is about 1.7 million characters long. The bound allows only its own length plus
    // room for the values, so kept placeholders must never grow.
    const std::string out = FormatText(format, {1e308, 2, -1e308, std::string(1000, 'x')});
    // Each value is used once and the largest number takes about 330 characters.
    EXPECT_LE(out.size(), format.size() + 3 * 400 + 1000);
}

TEST(FormatText, HostileTableEntryIsShownInsteadOfFailing) {
    const CTempDir dir;
    // Row 65 holds placeholders the formatter rejects. With the values 100 and 1500, the Chinese
    // text fills %s with 100 and keeps %n and the huge width. The English text uses both values
    // for its first two %d and keeps the other two %d, the %.99f and the lone percent sign.
    const std::string path = dir.Write("language.csv",
                                       "id,Chinese,English\n"
                                       "65,%s%n%999999999d,%d %d %d %d %.99f %\n"
                                       "100,没有占位符,no placeholder at all\n");
    CLanguageInfo info;
    ASSERT_EQ(info.InitLanguageText(path), 0);
    EXPECT_EQ(FormatText(info.GetText(65, kChinese), {100, 1500}), "100%n%999999999d");
    EXPECT_EQ(FormatText(info.GetText(65, kEnglish), {100, 1500}), "100 1500 %d %d %.99f %");
    EXPECT_EQ(FormatText(info.GetText(100, kEnglish), {25.0, 340.0}), "no placeholder at all");
}

}  // namespace
}  // namespace quorvel
