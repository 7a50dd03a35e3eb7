/*
 * Checks that ParseTextTable reads an id,Chinese,English text into a CTextTable, counting rows
 * taken and skipped, and that CTextTable refuses ids outside its range. Each table case goes
 * through ExpectTable, which starts from a table already holding texts for id 5, so a case can
 * show whether an empty cell leaves an existing text in place. Other tests build whole inputs in
 * code: megabyte lines, seeded random bytes, cells spanning lines and ten thousand bad rows.
 * Together they check that a bad row does not stop the rows after it and that the issue list stays
 * bounded.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "language/text_table.h"

namespace quorvel {
namespace {

// One id and the two texts the table must return for it after parsing; an empty string means the
// id must read as empty, which is how a skipped row shows up.
struct CExpectedText {
    int id;
    std::string chinese;
    std::string english;
};

// One parse case: a label for the failure trace, the CSV text, the expected rowsTaken and
// rowsSkipped, then the texts to look up once parsing is done.
struct CTableCase {
    const char* what;
    std::string data;
    int taken;
    int skipped;
    std::vector<CExpectedText> texts;
};

// Seeds id 5 in both languages before parsing, so a case that expects the seeded text after giving
// id 5 an empty cell proves the empty cell did not overwrite it. Only the listed ids are checked.
void ExpectTable(const CTableCase& c) {
    SCOPED_TRACE(c.what);
    CTextTable table;
    table.Set(5, kChinese, "旧");
    table.Set(5, kEnglish, "old");
    const CTableParseResult result = ParseTextTable(c.data, &table);
    EXPECT_EQ(result.rowsTaken, c.taken);
    EXPECT_EQ(result.rowsSkipped, c.skipped);
    for (const CExpectedText& text : c.texts) {
        EXPECT_EQ(table.Text(text.id, kChinese), text.chinese) << text.id;
        EXPECT_EQ(table.Text(text.id, kEnglish), text.english) << text.id;
    }
}

// Well-formed inputs, so no case skips a row. A doubled quote inside a quoted cell reads as one
// quote, and blanks inside cells are kept. A CR LF inside a quoted cell reads back as a single
// line break (ids 58 and 59). A first line that is not a header counts as data. Blank lines and a
// line of only commas count as neither taken nor skipped: case three expects 2 taken from five
// lines. Trailing empty columns are allowed. Blanks around an id are trimmed.
TEST(ParseTextTable, ReadsSpreadsheetAndEditorFiles) {
    const CTableCase cases[] = {
        {"quoted commas, doubled quotes, kept blanks",
         "id,Chinese,English\n"
         "1,\"甲,乙\",\"say \"\"hi\"\"\"\n"
         "2,\" 前后 \",Quorvel Stirrer Station \n",
         2,
         0,
         {{1, "甲,乙", "say \"hi\""}, {2, " 前后 ", "Quorvel Stirrer Station "}}},
        {"byte order mark, CR LF and a line break inside a cell",
         "\xEF\xBB\xBFid,Chinese,English\r\n58,\"\r\n\",\"\n\"\r\n59,\"\r\n请重试。\",\"\nTry "
         "again.\"\r\n",
         2,
         0,
         {{58, "\n", "\n"}, {59, "\n请重试。", "\nTry again."}}},
        {"no header row, last line without a line break, blank lines",
         "3,是,Yes\n\n\r\n,,\n4,否,No",
         2,
         0,
         {{3, "是", "Yes"}, {4, "否", "No"}}},
        {"an empty cell keeps the text there already",
         "id,zh,en\n5,,new\n",
         1,
         0,
         {{5, "旧", "new"}}},
        {"empty trailing cells of a spreadsheet export",
         "id,zh,en,,\n6,六,six,,\n",
         1,
         0,
         {{6, "六", "six"}}},
        {"blanks around the id and a quote inside an unquoted cell",
         "id,zh,en\n 7 ,七,5\" wide\n",
         1,
         0,
         {{7, "七", "5\" wide"}}},
        {"the highest id and a text of the greatest length",
         "999,x," + std::string(kMaxTextBytes, 'y') + "\n",
         1,
         0,
         {{999, "x", std::string(kMaxTextBytes, 'y')}}},
    };
    for (const CTableCase& c : cases)
        ExpectTable(c);
}

// Malformed rows: each is counted as skipped, and its id reads empty afterwards (1, 2, 20, 24, 40,
// 50), so a row is taken whole or not at all. Extra columns that hold text are refused, unlike the
// empty trailing ones above. Among the ids, letters, 1000, a negative number, one too large for an
// int, a decimal, a leading plus and an empty id all fail, leaving only 10. A repeated id counts
// as skipped and keeps the first text. A tab inside a cell is allowed, but the other control bytes
// are not.
TEST(ParseTextTable, SkipsBadRowsAndTakesTheGoodOnes) {
    const CTableCase cases[] = {
        {"too few and too many columns",
         "id,zh,en\n1,a\n2,a,b,c\n3,c,d\n",
         1,
         2,
         {{1, "", ""}, {2, "", ""}, {3, "c", "d"}}},
        {"ids that are not numbers or out of range",
         "id,zh,en\nx9,a,b\n1000,a,b\n-1,a,b\n99999999999999999999,a,b\n4.0,a,b\n+4,a,b\n,a,b\n"
         "10,good,good\n",
         1,
         7,
         {{10, "good", "good"}}},
        {"a repeated id keeps the first row",
         "id,zh,en\n11,first,first\n11,second,second\n",
         1,
         1,
         {{11, "first", "first"}}},
        {"invalid UTF-8: stray byte, overlong, surrogate, beyond U+10FFFF, cut short",
         "id,zh,en\n20,\xC3\x28,b\n21,\xC0\xAF,b\n22,\xED\xA0\x80,b\n23,\xF4\x90\x80\x80,b\n"
         "24,a,\xE4\xB8\n25,\xE4\xB8\x80,ok\n",
         1,
         5,
         {{20, "", ""}, {24, "", ""}, {25, "\xE4\xB8\x80", "ok"}}},
        {"control characters",
         std::string("id,zh,en\n30,a\x01z,b\n31,a,b\x7f\n32,a") + std::string(1, '\0') +
             "b,c\n33,tab\there,ok\n",
         1,
         3,
         {{33, "tab\there", "ok"}}},
        {"text after a closing quote damages only its own row",
         "id,zh,en\n40,\"a\"b,c\n41,d,e\n",
         1,
         1,
         {{40, "", ""}, {41, "d", "e"}}},
        {"an unbalanced quote swallows the rest, rows before it stay",
         "id,zh,en\n42,a,b\n43,\"never closed,x\n44,c,d\n",
         1,
         1,
         {{42, "a", "b"}, {44, "", ""}}},
        {"a text one byte too long",
         "50,x," + std::string(kMaxTextBytes + 1, 'y') + "\n51,ok,ok\n",
         1,
         1,
         {{50, "", ""}, {51, "ok", "ok"}}},
        {"a header only", "id,Chinese,English\n", 0, 0, {}},
        {"a damaged header is a damaged row", "\"id,zh\"x,en\n60,a,b\n", 1, 1, {{60, "a", "b"}}},
    };
    for (const CTableCase& c : cases)
        ExpectTable(c);
}

// The counts of 3 taken and 2 skipped mean rows 2, 4 and 5 are taken and rows 1 and 3, each
// holding a megabyte cell quoted or not, are skipped. Row 5 has the id and then 1 << 20 commas,
// which, like the trailing empty columns above, are not refused as too many columns.
TEST(ParseTextTable, MegabyteLinesAreSkippedAndTheNextRowStillLoads) {
    const std::string megabyte(1 << 20, 'x');
    const std::string data = "id,zh,en\n1,\"" + megabyte + "\",b\n2,c,d\n3,a," + megabyte +
                             "\n4,e,f\n5" + std::string(1 << 20, ',') + "\n";
    CTextTable table;
    const CTableParseResult result = ParseTextTable(data, &table);
    // Row 5 is a million empty cells: nothing to take, nothing harmed.
    EXPECT_EQ(result.rowsTaken, 3);
    EXPECT_EQ(result.rowsSkipped, 2);
    // Row 1 was skipped, so its English cell b never reaches the table.
    EXPECT_EQ(table.Text(1, kEnglish), "");
    EXPECT_EQ(table.Text(2, kEnglish), "d");
    EXPECT_EQ(table.Text(4, kEnglish), "f");
}

// The fixed seed 7 makes every run parse the same noise. Only the row after the noise is checked,
// and rowsTaken only has to include that row, since the noise may or may not form rows of its own.
TEST(ParseTextTable, BinaryNoiseDoesNotStopTheRowAfterIt) {
    std::mt19937 random(7);
    std::string noise(1 << 16, '\0');
    for (char& c : noise) {
        c = static_cast<char>(random() & 0xFF);
        if (c == '"') c = 'q';  // a quote would take the good row into its cell
    }
    CTextTable table;
    // The newline before the good row ends whatever line the noise left open, so 70 begins a fresh
    // line.
    const CTableParseResult result = ParseTextTable(noise + "\n70,好,good\n", &table);
    EXPECT_EQ(table.Text(70, kChinese), "好");
    EXPECT_EQ(table.Text(70, kEnglish), "good");
    EXPECT_GE(result.rowsTaken, 1);
}

TEST(ParseTextTable, ReportsTheLineWhereASkippedRowStarts) {
    const std::string data = "id,zh,en\n1,\"two\nlines\",b\n2,x\n3,\"a\",\"b\r\nc\"\r\n4,bad\n";
    CTextTable table;
    const CTableParseResult result = ParseTextTable(data, &table);
    ASSERT_EQ(result.issues.size(), 2u);
    EXPECT_EQ(result.issues[0].line, 4);
    EXPECT_EQ(result.issues[1].line, 7);
}

// No header here, so every line is a data row and all 10000 are counted. The issue list stops at
// kMaxIssues while the skip count stays exact.
TEST(ParseTextTable, KeepsOnlyTheFirstIssuesOfAFileFullOfBadRows) {
    std::string data;
    for (int i = 0; i < 10000; ++i)
        data += "1,only two\n";
    CTextTable table;
    const CTableParseResult result = ParseTextTable(data, &table);
    EXPECT_EQ(result.rowsSkipped, 10000);
    EXPECT_EQ(result.issues.size(), CTableParseResult::kMaxIssues);
}

// Set returns false, and Text returns empty, for ids below 0 or above kMaxTextId, including 1 <<
// 30. Language number 7 is accepted with kMaxTextId and reads back through kEnglish.
TEST(CTextTable, IdsOutsideTheTableReadAsEmptyAndCannotBeSet) {
    CTextTable table;
    for (const int id : {-1, kMaxTextId + 1, 1 << 30}) {
        EXPECT_FALSE(table.Set(id, kChinese, "x"));
        EXPECT_EQ(table.Text(id, kChinese), "");
    }
    EXPECT_TRUE(table.Set(kMaxTextId, 7, "seven"));
    EXPECT_EQ(table.Text(kMaxTextId, kEnglish), "seven");
}

}  // namespace
}  // namespace quorvel
