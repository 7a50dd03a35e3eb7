#include "platform/profile_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <random>
#include <string>

namespace quorvel {
namespace {

using namespace std::string_literals;

// What the reading call returns for key "k" of section "S", or nullopt when it is missing.
std::optional<std::string> Read(std::string_view text, int maxChars = 1023) {
    const auto value = FindProfileValue(text, "S", "k");
    if (!value) return std::nullopt;
    return std::string(CleanProfileValue(*value, maxChars));
}

TEST(ProfileText, FindsValuesTheWayWindowsDoes) {
    const struct {
        std::string text;
        std::optional<std::string> value;
    } cases[] = {
        {"[S]\nk=v", "v"},
        {"[s]\r\n  K =  v  \r\n", "v"},         // names ignore case, blanks do not count
        {"[ S ]junk\nk=v", "v"},                // text after ']' is ignored
        {"\xEF\xBB\xBF[S]\nk=v", "v"},          // byte-order mark
        {"[S]\rk=v\r", "v"},                    // CR alone ends a line
        {"[S]\nk=a=b", "a=b"},                  // the first '=' splits
        {"[S]\nk=\"two words\"", "two words"},  // one pair of quotes goes
        {"[S]\nk='x'", "x"},
        {"[S]\nk=\"\"x\"\"", "\"x\""},
        {"[S]\nk=\"x'", "\"x'"},  // unmatched quotes stay
        {"[S]\nk=\"", "\""},
        {"[S]\nk=", ""},
        {"[S]\nk=1\nk=2", "1"},  // the first key counts
        {"[S]\n; k=comment\nk=v", "v"},
        {"[S]\nk=a\0b"s, "a"},                 // a NUL ends the value
        {"[S]\nk", std::nullopt},              // no '=': names no value
        {"k=v\n[S]", std::nullopt},            // before any section
        {"[S]\nx=1\n[T]\nk=v", std::nullopt},  // another section
        {"[S]\nx=1\n[S]\nk=v", std::nullopt},  // only the first section of a name
        {"[S\nk=v", std::nullopt},             // a header without ']' names nothing
        {"[Sx]\nk=v", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Read(c.text), c.value) << c.text;
    }
}

TEST(ProfileText, CutsLongValuesWithoutSplittingACharacter) {
    EXPECT_EQ(Read("[S]\nk=" + std::string(5000, 'x'))->size(), 1023u);
    EXPECT_EQ(Read("[S]\nk=中文字", 2), "中文");
    EXPECT_EQ(Read("[S]\nk=a\xF0\x9F\x98\x80", 2), "a");            // outside the BMP: two units
    EXPECT_EQ(Read("[S]\nk=\xE4\xB8\xFF\xFF", 3), "\xE4\xB8\xFF");  // broken bytes count one each
    EXPECT_EQ(Read("[S]\nk=abc", 0), "");
}

TEST(ProfileText, IntegersTakeTheLeadingNumber) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"42", 42},
        {"-1", -1},
        {"+7", 7},
        {"12abc", 12},
        {"3.9", 3},
        {"abc", 0},
        {"- 5", 0},
        {"0x10", 0},
        {" 8", 8},
        {"", 0},
        {"-", 0},
        {"4294967297", 1},
        {"2147483648", INT_MIN},
        {"-4294967297", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseProfileInt(c.text), c.value) << c.text;
    }
}

TEST(ProfileText, RefusesEntriesThatWouldChangeTheFileStructure) {
    EXPECT_TRUE(IsWritableProfileEntry("S", "k", " any \"text\" [x] = y "));
    EXPECT_TRUE(IsWritableProfileEntry("S", "k", ""));
    const struct {
        std::string section, key, value;
    } bad[] = {
        {"", "k", "v"},     {" ", "k", "v"},     {"S", "", "v"},    {"S", "k=", "v"},
        {"S", "[k", "v"},   {"S\r", "k", "v"},   {"S", "k\n", "v"}, {"S", "k", "a\nb"},
        {"S", "k", "a\rb"}, {"S", "k", "a\0b"s},
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(IsWritableProfileEntry(b.section, b.key, b.value)) << b.key << b.value;
    }
}

const std::string kFile =
    "; station settings\r\n"
    "\r\n"
    "[Other]\r\n"
    "MS_SetSpeed=1\r\n"
    "\r\n"
    "[magnetstir]\r\n"
    "; remembered values\r\n"
    "MS_SetSpeed = 500 \r\n"
    "MS_TemCtrlMode=1\r\n"
    "junk line\r\n"
    "\r\n"
    "; about the tail\r\n"
    "[Tail]\r\n"
    "b=2";

TEST(ProfileText, ChangingAKeyKeepsEveryOtherByte) {
    std::string expected = kFile;
    expected.replace(expected.find("500"), 3, "-1");
    EXPECT_EQ(SetProfileValue(kFile, "MagnetStir", "ms_setspeed", "-1"), expected);
}

TEST(ProfileText, NewKeyGoesAfterTheSectionsLastEntry) {
    std::string expected = kFile;
    expected.insert(expected.find("junk line"), "MS_SetTem=38\r\n");
    EXPECT_EQ(SetProfileValue(kFile, "MagnetStir", "MS_SetTem", "38"), expected);
    // A section with only its header gets the key right below it.
    EXPECT_EQ(SetProfileValue("[S]\n; c\n", "S", "k", "v"), "[S]\nk=v\n; c\n");
}

TEST(ProfileText, NewSectionGoesAtTheEndInTheFilesLineEnd) {
    EXPECT_EQ(SetProfileValue(kFile, "New", "k", "v"), kFile + "\r\n\r\n[New]\r\nk=v\r\n");
    EXPECT_EQ(SetProfileValue("a=1\n", "S", "k", "v"), "a=1\n\n[S]\nk=v\n");
    EXPECT_EQ(SetProfileValue("a=1\n\n", "S", "k", "v"), "a=1\n\n[S]\nk=v\n");
    EXPECT_EQ(SetProfileValue("", "S", "k", "v"), "[S]\r\nk=v\r\n");
    EXPECT_EQ(SetProfileValue("[S]\nx=1", "S", "k", "v"), "[S]\nx=1\nk=v\n");
}

TEST(ProfileText, RemovingASectionTakesItsLinesUpToTheNextHeaderAndNothingElse) {
    const struct {
        std::string text;
        std::string section;
        std::string left;
    } cases[] = {
        {"[A]\r\na=1\r\n[S]\r\nk=v\r\n; c\r\n[B]\r\nb=2\r\n", "S", "[A]\r\na=1\r\n[B]\r\nb=2\r\n"},
        {"[A]\na=1\n[S]\nk=v", "s", "[A]\na=1\n"},  // the last one; names ignore case
        {"\xEF\xBB\xBF[S]\nk=v\n[B]\n", "S", "\xEF\xBB\xBF[B]\n"},  // the mark stays
        {"[S]\nk=1\n[B]\n[S]\nk=2\n", "S", "[B]\n[S]\nk=2\n"},      // only the first of its name
        {"[A]\na=1\n", "S", "[A]\na=1\n"},                          // none: nothing changes
        {"[A]\nS=1\n", "S", "[A]\nS=1\n"},  // a key of that name is no section
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoveProfileSection(c.text, c.section), c.left) << c.text;
    // Its comments and blank lines go with it; the sections around it stay byte for byte.
    std::string expected = kFile;
    const size_t from = expected.find("[magnetstir]");
    expected.erase(from, expected.find("[Tail]") - from);
    EXPECT_EQ(RemoveProfileSection(kFile, "MagnetStir"), expected);
}

// Whatever bytes a file holds, a written value reads back and the rest stays.
TEST(ProfileText, WrittenValueReadsBackFromAnyBytes) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::string text(random() % 400, '\0');
        for (char& c : text) {
            const char pick[] = {'[', ']', '=', '\r', '\n', 'k', 'S', ' ', '"', '\0'};
            c = random() % 3 == 0 ? static_cast<char>(random()) : pick[random() % sizeof pick];
        }
        const std::string written = SetProfileValue(text, "S", "k", "value 1");
        ASSERT_EQ(Read(written), "value 1") << round;
        const std::string again = SetProfileValue(written, "S", "k", "2");
        ASSERT_EQ(Read(again), "2") << round;
        EXPECT_EQ(SetProfileValue(again, "S", "k", "value 1"), written) << round;
    }
}

}  // namespace
}  // namespace quorvel
