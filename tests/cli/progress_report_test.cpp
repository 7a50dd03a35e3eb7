#include <gtest/gtest.h>

#include <string>

#include "cli/progress_report.h"

namespace quorvel::cli {
namespace {

const std::string kLine = "step 1 of 2 · run";  // 17 columns

TEST(ProgressReport, TheBarTakesWhatTheLineLeavesOfTheTerminal) {
    const struct {
        int perMille;
        int columns;
        std::string drawn;
    } cases[] = {
        {0, 80, "[--------------------]   0% " + kLine},
        {500, 80, "[##########----------]  50% " + kLine},
        {1000, 80, "[####################] 100% " + kLine},
        {1500, 80, "[####################] 100% " + kLine},
        {500, 36, "[#####-----]  50% " + kLine},  // the bar shrinks
        {500, 30, "[##--]  50% " + kLine},
        {500, 25, " 50% " + kLine},  // and goes when it would be tiny
        {500, 14, " 50% step 1 o"},  // one column always stays free
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        EXPECT_EQ(CProgressReport::BarLine(c.perMille, kLine, c.columns), c.drawn);
    }
}

TEST(ProgressReport, WideCharactersTakeTwoColumnsAndAreNeverCut) {
    const std::string chinese = "第 1/2 步";  // 9 columns, 11 bytes
    EXPECT_EQ(DisplayColumns(chinese), 9);
    EXPECT_EQ(FitColumns(chinese, 8), "第 1/2 ");
    EXPECT_EQ(FitColumns(chinese, 1), "");
    EXPECT_EQ(FitColumns("a\xE7\xAC", 5), "a\xE7\xAC") << "a stray byte counts as one column";
}

}  // namespace
}  // namespace quorvel::cli
