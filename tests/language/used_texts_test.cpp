// Every text id the station asks for, with the placeholders its caller fills.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "language/language_info.h"
#include "language/table_file.h"

namespace quorvel {
namespace {

// Texts shown as they are, by where the station uses them.
struct CUsedGroup {
    // Where the station shows these texts; it is used only in the failure trace.
    const char* where;
    std::vector<int> ids;
};

// Ids shown without formatting: each must have a non-empty text in both languages with no percent
// sign. An id may appear once in all of this table and kFormatTexts together; the main test fails
// on a repeat.
const CUsedGroup kPlainTexts[] = {
    {"message box: OK, Yes, No, title", {1, 3, 4, 8}},
    {"main window: close question, page buttons, title before the version", {5, 60, 61, 62, 63}},
    {"connection at start-up: no port answered, no log", {56, 57}},
    {"several instruments: connect another, family, running, link lost, the name's field",
     {500, 501, 503, 504, 506}},
    {"connection strip: the name's caption, Forget", {510, 511}},
    {"connection at start-up: no permission for a port, ModemManager held one", {240, 241}},
    {"joining messages: 58 between two, 59 after the last", {58, 59}},
    {"set-value checks: empty speed, heating mode, empty temperature, empty timer, level",
     {64, 135, 99, 101, 191}},
    {"start/stop captions: stirring, heating, timer, recording, program",
     {71, 72, 73, 74, 75, 76, 77, 78, 52, 53}},
    {"overhead start/stop captions: stirring, auxiliary reading", {168, 169, 170, 171}},
    {"panel buttons, idle read-out, heating mode items", {11, 34, 35, 36, 37, 14, 104, 105, 106}},
    {"captions painted on the panels",
     {12, 13, 15, 16, 17, 18, 19, 20, 21, 24, 25, 26, 27, 28, 29, 38, 107, 162, 167}},
    {"magnetic model selector", {108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120}},
    {"overhead model selector", {122, 123, 124, 125, 126, 127}},
    {"start and stop failures: stirring, heating, timer, recording",
     {66, 68, 90, 92, 93, 95, 81, 83}},
    {"program: start failure, stopped, stop failure, stop question", {96, 97, 98, 165}},
    {"worker ended, normally and on a failure: stirring, heating, timer, recording, program",
     {69, 70, 84, 85, 86, 87, 79, 80, 88, 89}},
    {"overhead worker ended: timer ran out", {192}},
    {"overhead auxiliary reading: start and stop failures, ended, failed", {196, 197, 198, 199}},
    {"step list headers without a range, context menu",
     {30, 31, 174, 175, 178, 179, 193, 176, 177}},
    {"step list check: empty cells", {145, 180, 182}},
    {"step list: delete, save, open, run", {136, 137, 142, 143, 144, 149}},
    {"overhead level names: three levels, two levels", {186, 187, 188, 189, 190}},
    {"export: no data, failure", {155, 160}},
    {"export header and chart line toggles", {184, 185, 156, 157, 158, 159, 161}},
    {"settings page: caption, language items", {138, 139, 140}},
    {"unattended runs: connection lost and back, open the journal folder", {230, 231, 234}},
    {"program progress: run and rest phase, the line's name", {285, 286, 288}},
    {"About page: row captions, not connected, the log folder's button, licences",
     {258, 259, 261, 263, 264, 265, 266, 267, 289}},
    {"axis editing dialog: Cancel, range messages, title, field labels",
     {2, 22, 23, 150, 151, 152, 153, 154}},
    {"alarms: actions, Acknowledge, the bar's name", {607, 608, 610, 611}},
    {"alarm settings: headers, rows, heater switch, Save, saved, titles, not written",
     {613, 614, 615, 616, 617, 618, 619, 620, 621, 622, 623, 624, 625, 627, 628, 629}},
};

// Texts used as formats. placeholders: one letter per value the caller passes, in
// order: 'd' a whole number, 'f' a real number.
struct CFormatText {
    int id;
    // Besides d and f, entries also use s for a string argument, as in 232 and 626; the letters
    // are compared one for one with Conversions of the text.
    const char* placeholders;
    const char* where;
};

// Ids used as printf-style formats. For example, 284 with "ddddsss" needs, in both languages, four
// %d then three %s in that order, with any width, precision or l between the % and the letter.
const CFormatText kFormatTexts[] = {
    {65, "dd", "speed check: speedMin, speedMax"},
    {100, "ff", "temperature check: tempMin, tempMax"},
    {102, "ff", "timer check: hoursMin, hoursMax"},
    {103, "ff", "timer check: minutesMin, minutesMax"},
    {32, "dd", "step list header: speed range"},
    {33, "ff", "step list header: temperature range"},
    {146, "ff", "step list check: run time bounds in seconds"},
    {147, "dd", "step list check: speed range"},
    {148, "ff", "step list check: temperature range"},
    {181, "ff", "step list check: rest time bounds in seconds"},
    {183, "dd", "step list check: cycles 0 to 100000"},
    {172, "dd", "overhead step list check: 1 to the number of levels"},
    {194, "dd", "overhead step list check: speed range of level 1"},
    {195, "dd", "overhead step list check: speed range of level 2"},
    {232, "s", "run journal not writable: the reason"},
    {233, "sd", "unfinished run: its start time and number of samples"},
    {280, "s", "program: predicted duration"},
    {281, "dd", "duration: hours and minutes"},
    {282, "dd", "duration: minutes and seconds"},
    {283, "d", "duration: seconds"},
    {284, "ddddsss", "program progress: step, steps, cycle, cycles, phase, time left, end"},
    {287, "ddss", "overhead program progress: step, steps, time left, end"},
    {262, "sss", "About page: an instrument's model, port and command set"},
    {507, "d", "connecting another instrument: how many the station serves"},
    {508, "s", "start-up: the ports whose instrument did not say what it is"},
    {509, "s", "unfinished run: the instrument that ran it"},
    {512, "s", "forgetting an instrument: its name"},
    {600, "dd", "alarm: speed and set speed"},
    {601, "ff", "alarm: temperature and set temperature"},
    {602, "ff", "alarm: temperature and set temperature"},
    {603, "ff", "alarm: temperature and limit"},
    {604, "d", "alarm: seconds without an answer"},
    {605, "s", "alarm: why the journal failed"},
    {606, "s", "alarm: the function that failed"},
    {609, "s", "alarm: when its condition cleared"},
    {626, "sss", "alarm settings: the field, its minimum and maximum"},
};

// The conversion letters of a text's placeholders, in order ("%.1f and %d" gives "fd").
std::string Conversions(const std::string& text) {
    // Example: for "%.1f of %d%%", the first % skips ".1" and records f, the next records d, and
    // the final %% records nothing, giving "fd".
    std::string found;
    std::size_t i = text.find('%');
    // A % as the last character ends the scan without a letter.
    while (i != std::string::npos && i + 1 < text.size()) {
        const std::size_t k = text.find_first_not_of(".l0123456789", i + 1);
        // A % followed only by digits, dots or l up to the end adds nothing.
        if (k == std::string::npos) break;
        // A % directly after a % is an escaped percent and gives no letter; a % reached after
        // width digits is recorded as '%'.
        if (k > i + 1 || text[k] != '%') found.push_back(text[k]);
        // Searching from k + 1 keeps the second % of a %% from starting a placeholder of its own.
        i = text.find('%', k + 1);
    }
    return found;
}

// For each language: a plain text must hold no %. A format text must give exactly the expected
// letters and, once filled with markers <1>, <2> and so on, must keep no % and show the markers in
// order, which catches a reordered or dropped argument.
void ExpectText(const CLanguageInfo& info, int id, const std::string& placeholders,
                const char* where) {
    for (const int lang : {kChinese, kEnglish}) {
        SCOPED_TRACE(testing::Message() << "id " << id << " lang " << lang << " (" << where << ")");
        const std::string text = info.GetText(id, lang);
        EXPECT_FALSE(text.empty());
        if (placeholders.empty()) {
            EXPECT_EQ(text.find('%'), std::string::npos) << text;
            continue;
        }
        EXPECT_EQ(Conversions(text), placeholders) << text;
        // Every placeholder is one the formatter fills, in the caller's order.
        std::vector<CTextArg> args;
        // Markers are strings whatever the letter, and the test expects FormatText to place each
        // one where its argument goes; for "dd" the arguments are "<1>" and "<2>".
        for (size_t i = 1; i <= placeholders.size(); ++i)
            args.emplace_back("<" + std::to_string(i) + ">");
        const std::string filled = FormatText(text, args);
        EXPECT_EQ(filled.find('%'), std::string::npos) << filled;
        // A missing earlier marker makes find return npos, so the comparison fails. A missing
        // later marker leaves npos on the right and passes, which is why <2> is also checked on
        // its own below.
        for (size_t i = 2; i <= placeholders.size(); ++i) {
            const size_t previous = filled.find("<" + std::to_string(i - 1) + ">");
            EXPECT_LT(previous, filled.find("<" + std::to_string(i) + ">")) << filled;
        }
        if (placeholders.size() >= 2) {
            EXPECT_NE(filled.find("<2>"), std::string::npos) << filled;
        }
    }
}

// Walks both tables, failing on an id listed twice anywhere, and checks each id in both languages
// with its expected placeholders.
TEST(UsedTexts, EveryUsedIdHasATextInBothLanguagesWithTheCallersPlaceholders) {
    // A default CLanguageInfo, the same object the next test treats as the built-in texts.
    const CLanguageInfo info;
    std::set<int> seen;
    for (const CUsedGroup& group : kPlainTexts) {
        for (const int id : group.ids) {
            EXPECT_TRUE(seen.insert(id).second) << "listed twice: " << id;
            ExpectText(info, id, "", group.where);
        }
    }
    for (const CFormatText& format : kFormatTexts) {
        EXPECT_TRUE(seen.insert(format.id).second) << "listed twice: " << format.id;
        ExpectText(info, format.id, format.placeholders, format.where);
    }
}

// Reads the CSV the build names as QUORVEL_LANGUAGE_CSV, with kMaxTableFileBytes as the read
// limit. No row may be skipped, and at least as many rows as format texts must be taken. Every id
// from 0 to kMaxTextId must then read the same in the parsed table and the built-in texts, so an
// id filled in only one of them fails.
TEST(UsedTexts, ShippedTableLoadsWholeAndMatchesTheBuiltInTexts) {
    std::string data;
    ASSERT_TRUE(ReadTableFile(QUORVEL_LANGUAGE_CSV, kMaxTableFileBytes, &data));
    CTextTable table;
    const CTableParseResult result = ParseTextTable(data, &table);
    EXPECT_EQ(result.rowsSkipped, 0);
    EXPECT_GE(result.rowsTaken, static_cast<int>(std::size(kFormatTexts)));

    const CLanguageInfo builtIn;
    for (int id = 0; id <= kMaxTextId; ++id) {
        for (const int lang : {kChinese, kEnglish}) {
            EXPECT_EQ(table.Text(id, lang), builtIn.GetText(id, lang)) << id;
        }
    }
}

// These headers go into the exported CSV data file, so a comma, quote, CR or LF in any of them
// would split or merge columns when the file is read back.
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
    // Three-level names and two-level names are checked as separate sets. Within a set, every
    // Chinese and English name must differ from every other. A level whose two language texts are
    // equal counts once, because own is a set.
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

// Joins texts the way a check message is built: the empty-temperature text 99, separator 58, range
// 103 filled with 0 and 59, then closing text 59. Exactly three lines must result: text 99 alone,
// a line holding 59, and a non-empty last line. So the whole message holds two line breaks and
// does not end on one.
TEST(UsedTexts, JoinedCheckMessagesEachStandOnTheirOwnLine) {
    CLanguageInfo info;
    for (const int lang : {kChinese, kEnglish}) {
        // language is set on this instance, and GetText without a language argument reads it.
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
