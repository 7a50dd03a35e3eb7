/*
 * Tests CLanguageInfo, the table of texts by id in Chinese and English. It covers the built-in
 * texts, how a CSV file on disk overrides them, which files are refused, how the active language
 * picks a text, the singleton's reset, and reading while the table reloads. InitLanguageText
 * returns 0 when it loads a file and -1 when it does not, and each call first goes back to the
 * built-in texts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "language/language_info.h"
#include "temp_dir.h"

namespace quorvel {
namespace {

// Texts of the shipped table that these tests lean on.
constexpr const char* kOkChinese = "确定";
constexpr const char* kOkEnglish = "OK";

class LanguageInfoTest : public testing::Test {
protected:
    CTempDir dir_;
};

TEST_F(LanguageInfoTest, MissingFileLeavesTheBuiltInTexts) {
    CLanguageInfo info;
    EXPECT_EQ(info.InitLanguageText(dir_.Path() + "no/such/language.csv"), -1);
    EXPECT_EQ(info.GetText(1, kChinese), kOkChinese);
    EXPECT_EQ(info.GetText(1, kEnglish), kOkEnglish);
}

TEST_F(LanguageInfoTest, FileRowsReplaceTheirTextsAndMissingRowsKeepTheBuiltInOnes) {
    const std::string path = dir_.Write("language.csv",
                                        "id,Chinese,English\n"
                                        "2,撤销,Abort\n"
                                        "3,,Sure\n"
                                        "900,新,new\n");
    CLanguageInfo info;
    // Read before loading, because the file's empty Chinese cell for id 3 must leave this built-in
    // text in place.
    const std::string builtInYes = info.GetText(3, kChinese);
    ASSERT_EQ(info.InitLanguageText(path), 0);
    EXPECT_EQ(info.GetText(2, kChinese), "撤销");
    EXPECT_EQ(info.GetText(2, kEnglish), "Abort");
    EXPECT_EQ(info.GetText(3, kChinese), builtInYes);
    EXPECT_EQ(info.GetText(3, kEnglish), "Sure");
    // Ids missing from the built-in set can be added by the file.
    EXPECT_EQ(info.GetText(900, kEnglish), "new");
    EXPECT_EQ(info.GetText(1, kEnglish), kOkEnglish);

    // A later load starts again from the built-in texts.
    EXPECT_EQ(info.InitLanguageText(dir_.Path() + "gone.csv"), -1);
    EXPECT_EQ(info.GetText(2, kEnglish), "Cancel");
    EXPECT_EQ(info.GetText(900, kEnglish), "");
}

TEST_F(LanguageInfoTest, FilesThatCannotBeTheTableAreRefusedWithoutHarm) {
    const std::string fifo = dir_.Path() + "fifo.csv";
    // A FIFO and /dev/zero are not regular files, and reading either could block or never end.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string tooLarge =
        dir_.Write("large.csv", "1,大,big\n" + std::string(kMaxTableFileBytes, '\n'));
    const std::string headerOnly = dir_.Write("header.csv", "id,Chinese,English\n");
    const std::string binary = dir_.Write("binary.csv", std::string("\0\xFF\xFE\x01,\"", 6));
    // The folder itself, a header with no rows, bytes that are not text and an empty path must all
    // be refused as well.
    for (const std::string& path : {dir_.Path(), fifo, tooLarge, headerOnly, binary,
                                    std::string("/dev/zero"), std::string()}) {
        CLanguageInfo info;
        EXPECT_EQ(info.InitLanguageText(path), -1) << path;
        EXPECT_EQ(info.GetText(1, kEnglish), kOkEnglish) << path;
    }
}

TEST(LanguageInfo, ActiveLanguageChoosesTheTextUnlessOneIsAskedFor) {
    CLanguageInfo info;
    EXPECT_TRUE(info.IsChinese());
    EXPECT_EQ(info.GetText(1), kOkChinese);
    // Any language value other than 0 counts as English, negative ones included.
    for (const int32_t english : {1, 7, -1}) {
        info.language = english;
        EXPECT_TRUE(info.IsEnglish());
        EXPECT_FALSE(info.IsChinese());
        EXPECT_EQ(info.GetText(1), kOkEnglish);
        EXPECT_EQ(info.GetText(1, kChinese), kOkChinese);
    }
    info.language = 0;
    EXPECT_EQ(info.GetText(1, kEnglish), kOkEnglish);
    // The language argument likewise reads 2 as English.
    EXPECT_EQ(info.GetText(1, 2), kOkEnglish);
}

TEST(LanguageInfo, UnknownIdsReadAsEmpty) {
    const CLanguageInfo info;
    // kMaxTextId itself is already outside the range, as are 0, the negative ids and the unused
    // 998.
    for (const int id : {INT_MIN, -1, 0, 998, kMaxTextId, kMaxTextId + 1, INT_MAX}) {
        EXPECT_EQ(info.GetText(id, kChinese), "") << id;
        EXPECT_EQ(info.GetText(id, kEnglish), "") << id;
    }
}

TEST_F(LanguageInfoTest, CleanUpLetsTheNextGetInstanceStartAfresh) {
    CLanguageInfo* info = CLanguageInfo::GetInstance();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(CLanguageInfo::GetInstance(), info);
    info->language = 1;
    // A file without the header row loads as well.
    ASSERT_EQ(info->InitLanguageText(dir_.Write("t.csv", "1,好,Fine\n")), 0);
    EXPECT_EQ(info->GetText(1), "Fine");

    CLanguageInfo::CleanUp();
    CLanguageInfo* fresh = CLanguageInfo::GetInstance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->language, 0);
    EXPECT_EQ(fresh->GetText(1), kOkChinese);
    // Releasing the instance again leaves no singleton behind for later tests.
    CLanguageInfo::CleanUp();
}

TEST_F(LanguageInfoTest, ReadersSeeWholeTextsWhileTheTableIsReloaded) {
    const std::string path = dir_.Write("language.csv", "1,好的,Fine\n");
    CLanguageInfo info;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!done) {
                const std::string text = info.GetText(1, kEnglish);
                if (text != kOkEnglish && text != "Fine") ++torn;
            }
        });
    }
    // Sixty loads alternate between the file and a missing one, so the English text for id 1 flips
    // between Fine and the built-in OK. The readers must only ever see one of those two.
    for (int i = 0; i < 60; ++i) {
        info.InitLanguageText(i % 2 == 0 ? path : dir_.Path() + "missing.csv");
    }
    done = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(torn, 0);
}

}  // namespace
}  // namespace quorvel
