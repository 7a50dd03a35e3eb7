/*
 * Checks ReadLangSet and WriteLangSet, which keep a language choice as four little-endian bytes in
 * language.set inside a given folder. ReadLangSet returns 0 when the file was read. It returns 2
 * when the file was missing, a choice was derived from the UI language code, and a write of that
 * choice was attempted. WriteLangSet returns 0, or -1 when it cannot write. A missing settings
 * folder is created, and a file that cannot be written still lets the read yield a choice.
 */
#include "platform/lang_set.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_dir.h"

namespace quorvel {
namespace {

using test::CTempDir;

TEST(LangSet, MissingFileIsCreatedFromTheUiLanguage) {
    const struct {
        uint16_t uiLang;
        int32_t choice;
        std::string bytes;
    } cases[] = {{2052, 0, std::string(4, '\0')}, {1033, 1, std::string("\1\0\0\0", 4)}};
    for (const auto& c : cases) {
        const CTempDir dir;
        // The -7 preset shows that the call overwrites choice.
        int32_t choice = -7;
        EXPECT_EQ(ReadLangSet(dir.Dir(), c.uiLang, &choice), 2);
        EXPECT_EQ(choice, c.choice);
        EXPECT_EQ(dir.Read("language.set"), c.bytes);
        // This read passes 2052 yet gets the stored choice back, so once the file exists it wins
        // over the UI language.
        EXPECT_EQ(ReadLangSet(dir.Dir(), 2052, &choice), 0);  // now it is there
        EXPECT_EQ(choice, c.choice);
    }
}

TEST(LangSet, ReadsFourLittleEndianBytes) {
    const struct {
        std::string bytes;
        int32_t choice;
    } cases[] = {
        {std::string("\1\0\0\0", 4), 1},
        {std::string("\0\0\0\0", 4), 0},
        {"\x02\x01", 0x0102},  // a short file: missing bytes are 0
        {"", 0},
        {"\xFF\xFF\xFF\xFF", -1},             // any value is passed on
        {std::string("\5\0\0\0\1\1", 6), 5},  // extra bytes are ignored
    };
    const CTempDir dir;
    for (const auto& c : cases) {
        dir.Write("language.set", c.bytes);
        int32_t choice = -7;
        EXPECT_EQ(ReadLangSet(dir.Dir(), 1033, &choice), 0);
        EXPECT_EQ(choice, c.choice);
    }
}

TEST(LangSet, WritesExactlyFourBytes) {
    const CTempDir dir;
    dir.Write("language.set", "longer old contents");
    ASSERT_EQ(WriteLangSet(dir.Dir(), 0x01020304), 0);
    // 0x01020304 written low byte first gives 04 03 02 01, and the longer old content is gone.
    EXPECT_EQ(dir.Read("language.set"), "\x04\x03\x02\x01");
}

TEST(LangSet, UnwritableFileIsNotAnError) {
    const CTempDir dir;
    ASSERT_EQ(mkdir(dir.File("language.set").c_str(), 0755), 0);  // a folder in the way
    int32_t choice = -7;
    // With a folder in place of the file, the read still returns 2 and the 1033-derived choice 1.
    EXPECT_EQ(ReadLangSet(dir.Dir(), 1033, &choice), 2);
    EXPECT_EQ(choice, 1);
    EXPECT_EQ(WriteLangSet(dir.Dir(), 1), -1);
    dir.Write("file", "x");
    // No folder can be made below a regular file, so the write fails with -1.
    EXPECT_EQ(WriteLangSet(dir.File("file/quorvel/"), 1), -1) << "no folder below a file";
}

TEST(LangSet, AMissingSettingsFolderIsMadeOnFirstStart) {
    const CTempDir dir;
    int32_t choice = -7;
    EXPECT_EQ(ReadLangSet(dir.File("config/quorvel/"), 2052, &choice), 2);
    EXPECT_EQ(dir.Read("config/quorvel/language.set"), std::string(4, '\0'));
}

}  // namespace
}  // namespace quorvel
