/*
 * Checks how the command-line progress report fits a bar, a percentage and a status line into a
 * terminal width, how it measures and cuts text by display columns, and when it draws the bar
 * again. BarLine and the column helpers are tested as pure functions. The last test drives a
 * CProgressReport fed by a CProgramClock into an in-memory stream and reads back what was written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/progress_report.h"
#include "engine/program/program_position.h"
#include "platform/clock.h"

namespace quorvel::cli {
namespace {

const std::string kLine = "step 1 of 2 · run";  // 17 columns

// The bar gets the columns left after 17 for the line, 5 for the percentage field, 3 for the
// brackets and the space after them, and one free column. At 36 columns that is 36 - 1 - 17 - 5 -
// 3 = 10 cells, at 30 it is 4, and at 80 the bar stops at 20. A per mille above 1000 is drawn as
// 100%.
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
    // After the first seven columns only 1 column is left, which cannot hold the final two-column
    // character, so that character is dropped whole.
    EXPECT_EQ(FitColumns(chinese, 8), "第 1/2 ");
    EXPECT_EQ(FitColumns(chinese, 1), "");
    // The three bytes take three columns, so all of them fit into five.
    EXPECT_EQ(FitColumns("a\xE7\xAC", 5), "a\xE7\xAC") << "a stray byte counts as one column";
}

// While a loose cable holds the samples back, the bar is drawn again after each
// "connection lost" line (on a terminal only), so it counts down through the gap.
TEST(ProgressReport, TheBarComesBackWithoutASampleOnATerminalOnly) {
    const CProgPosition at{1, 1, CProgPhase::kRun, 30};
    const std::string lostLine = "quorvel-cli: Connection lost, retrying\n";
    for (const bool terminal : {true, false}) {
        SCOPED_TRACE(terminal);
        char* buffer = nullptr;
        size_t size = 0;
        std::FILE* out = open_memstream(&buffer, &size);
        ASSERT_NE(out, nullptr);
        {
            // The clock and the report live in this block so that the report is destroyed before
            // the stream it writes to is closed.
            CProgramClock clock;
            clock.Begin(CProgramPlan{{{30, 0, 1}}, 0, 0, true}, MonotonicMs());
            CProgressReport report(out, terminal, 120, clock);
            report.Begin();
            clock.OnPosition(at, MonotonicMs());
            report.OnPosition();
            report.Clear();
            std::fputs(lostLine.c_str(), out);
            report.Refresh();
        }
        // Only after fclose are buffer and size final; the buffer then belongs to the caller and
        // is released with free.
        std::fclose(out);
        const std::string written(buffer, size);
        std::free(buffer);
        const size_t lost = written.find(lostLine);
        ASSERT_NE(lost, std::string::npos);
        const std::string after = written.substr(lost + lostLine.size());
        EXPECT_EQ(after.find("00:00:30") != std::string::npos, terminal) << written;
    }
}

}  // namespace
}  // namespace quorvel::cli
