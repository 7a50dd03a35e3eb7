// Every text id the station asks for, with the placeholders its caller fills.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "language/language_info.h"
#include "language/table_file.h"

namespace quorvel {
namespace {

// placeholders: one letter per value the caller passes, in order: 'd' a whole number,
// 'f' a real number; "" for a text that is shown as it is.
struct CUsedText {
    int id;
    const char* placeholders;
};

const CUsedText kUsedTexts[] = {
    // Message box: OK, Yes, No, title.
    {1, ""},
    {3, ""},
    {4, ""},
    {8, ""},
    // Main window: close question, page buttons, title (followed by the version),
    // connection messages at start-up.
    {5, ""},
    {60, ""},
    {61, ""},
    {62, ""},
    {63, ""},
    {55, ""},
    {56, ""},
    {57, ""},
    {173, ""},
    // Joining messages: 58 between two, 59 after the last.
    {58, ""},
    {59, ""},
    // Set-value checks: speed, heating mode and temperature, timer, overhead level.
    {64, ""},
    {65, "dd"},
    {135, ""},
    {99, ""},
    {100, "ff"},
    {101, ""},
    {102, "ff"},
    {103, "ff"},
    {191, ""},
    // Control panels: start/stop captions (magnetic, then overhead speed and reading).
    {71, ""},
    {72, ""},
    {73, ""},
    {74, ""},
    {75, ""},
    {76, ""},
    {77, ""},
    {78, ""},
    {52, ""},
    {53, ""},
    {168, ""},
    {169, ""},
    {170, ""},
    {171, ""},
    // Control panels: buttons, idle read-out, selector items.
    {11, ""},
    {34, ""},
    {35, ""},
    {36, ""},
    {37, ""},
    {14, ""},
    {104, ""},
    {105, ""},
    {106, ""},
    // Control panels: captions painted on the background.
    {12, ""},
    {13, ""},
    {15, ""},
    {16, ""},
    {17, ""},
    {18, ""},
    {19, ""},
    {20, ""},
    {21, ""},
    {24, ""},
    {25, ""},
    {26, ""},
    {27, ""},
    {28, ""},
    {29, ""},
    {38, ""},
    {107, ""},
    {162, ""},
    {167, ""},
    // Model selectors: magnetic, overhead.
    {108, ""},
    {109, ""},
    {110, ""},
    {111, ""},
    {112, ""},
    {113, ""},
    {114, ""},
    {115, ""},
    {116, ""},
    {117, ""},
    {118, ""},
    {119, ""},
    {120, ""},
    {122, ""},
    {123, ""},
    {124, ""},
    {125, ""},
    {126, ""},
    {127, ""},
    // Start and stop failures of the manual functions and the program.
    {66, ""},
    {68, ""},
    {90, ""},
    {92, ""},
    {93, ""},
    {95, ""},
    {81, ""},
    {83, ""},
    {96, ""},
    {97, ""},
    {98, ""},
    {165, ""},
    // Worker ended: normally, then on a failure; 192 the overhead timer running out.
    {69, ""},
    {70, ""},
    {84, ""},
    {85, ""},
    {86, ""},
    {87, ""},
    {79, ""},
    {80, ""},
    {88, ""},
    {89, ""},
    {192, ""},
    // Overhead auxiliary reading: start and stop failures, worker ended.
    {196, ""},
    {197, ""},
    {198, ""},
    {199, ""},
    // Step list: headers (32 and 33 carry the instrument's ranges), context menu.
    {30, ""},
    {31, ""},
    {32, "dd"},
    {33, "ff"},
    {174, ""},
    {175, ""},
    {178, ""},
    {179, ""},
    {193, ""},
    {176, ""},
    {177, ""},
    // Step list check before a run or a save.
    {145, ""},
    {146, "ff"},
    {147, "dd"},
    {148, "ff"},
    {180, ""},
    {181, "ff"},
    {182, ""},
    {183, "dd"},
    {172, "dd"},
    {194, "dd"},
    {195, "dd"},
    // Step list and program files: delete, save, open, run.
    {136, ""},
    {137, ""},
    {142, ""},
    {143, ""},
    {144, ""},
    {149, ""},
    // Overhead level names: three levels, two levels.
    {186, ""},
    {187, ""},
    {188, ""},
    {189, ""},
    {190, ""},
    // Export: no data, failure, header of the data file (also the chart line toggles).
    {155, ""},
    {160, ""},
    {184, ""},
    {185, ""},
    {156, ""},
    {157, ""},
    {158, ""},
    {159, ""},
    {161, ""},
    // Settings page: caption, language items.
    {138, ""},
    {139, ""},
    {140, ""},
    // Axis editing dialog: Cancel, range messages, title, field labels.
    {2, ""},
    {22, ""},
    {23, ""},
    {150, ""},
    {151, ""},
    {152, ""},
    {153, ""},
    {154, ""},
};

// The placeholders of a text, one letter each: 'd', 'f', 's', or '?' for anything else.
std::string Placeholders(const std::string& text) {
    std::string found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        std::size_t k = i + 1;
        while (k < text.size() &&
               (text[k] == '.' || text[k] == 'l' || (text[k] >= '0' && text[k] <= '9')))
            ++k;
        const char conversion = k < text.size() ? text[k] : '\0';
        if (conversion == '%' && k == i + 1) {
            i = k;
            continue;
        }
        found.push_back(conversion == 'd' || conversion == 'f' || conversion == 's' ? conversion
                                                                                    : '?');
        i = k;
    }
    return found;
}

TEST(UsedTexts, EveryUsedIdHasATextInBothLanguagesWithTheCallersPlaceholders) {
    const CLanguageInfo info;
    std::set<int> seen;
    for (const CUsedText& used : kUsedTexts) {
        EXPECT_TRUE(seen.insert(used.id).second) << "listed twice: " << used.id;
        for (const int lang : {kChinese, kEnglish}) {
            const std::string text = info.GetText(used.id, lang);
            EXPECT_FALSE(text.empty()) << "id " << used.id << " lang " << lang;
            EXPECT_EQ(Placeholders(text), used.placeholders)
                << "id " << used.id << " lang " << lang << ": " << text;
        }
    }
}

TEST(UsedTexts, ShippedTableLoadsWholeAndMatchesTheBuiltInTexts) {
    std::string data;
    ASSERT_TRUE(ReadTableFile(QUORVEL_LANGUAGE_CSV, kMaxTableFileBytes, &data));
    CTextTable table;
    const CTableParseResult result = ParseTextTable(data, &table);
    EXPECT_EQ(result.rowsSkipped, 0);
    EXPECT_GE(result.rowsTaken, static_cast<int>(std::size(kUsedTexts)));

    const CLanguageInfo builtIn;
    for (int id = 0; id <= kMaxTextId; ++id) {
        for (const int lang : {kChinese, kEnglish}) {
            EXPECT_EQ(table.Text(id, lang), builtIn.GetText(id, lang)) << id;
        }
    }
}

TEST(UsedTexts, ExportHeaderTextsKeepTheDataFileColumnsApart) {
    const CLanguageInfo info;
    for (const int id : {184, 185, 156, 157, 158, 159, 161}) {
        for (const int lang : {kChinese, kEnglish}) {
            EXPECT_EQ(info.GetText(id, lang).find_first_of(",\"\r\n"), std::string::npos) << id;
        }
    }
}

TEST(UsedTexts, LevelNamesAreDistinctAcrossBothLanguages) {
    // A level text is turned back into its level by comparing with both languages.
    const CLanguageInfo info;
    for (const std::vector<int>& levels : {std::vector<int>{186, 187, 188}, {189, 190}}) {
        std::set<std::string> names;
        for (const int id : levels) {
            const std::set<std::string> own = {info.GetText(id, kChinese),
                                               info.GetText(id, kEnglish)};
            for (const std::string& name : own) {
                EXPECT_TRUE(names.insert(name).second) << "level name used twice: " << name;
            }
        }
    }
}

TEST(UsedTexts, JoinedCheckMessagesEachStandOnTheirOwnLine) {
    CLanguageInfo info;
    for (const int lang : {kChinese, kEnglish}) {
        info.language = lang;
        const std::string message = info.GetText(99) + info.GetText(58) +
                                    FormatText(info.GetText(103), {0.0, 59.0}) + info.GetText(59);
        std::vector<std::string> lines(1);
        for (const char c : message) {
            if (c == '\n') {
                lines.emplace_back();
            } else {
                lines.back().push_back(c);
            }
        }
        ASSERT_EQ(lines.size(), 3u) << message;
        EXPECT_EQ(lines[0], info.GetText(99));
        EXPECT_NE(lines[1].find("59"), std::string::npos);
        EXPECT_FALSE(lines[2].empty());
    }
}

}  // namespace
}  // namespace quorvel
