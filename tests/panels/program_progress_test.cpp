/*
 * Drives the magnetic and overhead panels through real runs on a simulated instrument and checks
 * the progress line under the step list. When idle the line shows the predicted duration; while
 * running it shows the step, the cycle and phase (magnetic only), the time left and the end clock;
 * after the end or a stop it shows the prediction again. LineShows polls the line against a
 * regular expression through the rig's WaitFor, so a check waits for the text to change instead of
 * reading it once. ReadLine reads what the accessibility interface reports. Each test also checks
 * which row is marked as running, apart from the operator's selection.
 */
#include <QAccessible>
#include <QRegularExpression>

#include "panels/mag_panel_rig.h"
#include "panels/ohs_panel_rig.h"

namespace quorvel::test {
namespace {

constexpr int kProgramRun = CCtrlPanel::kProgramRun;
constexpr int kAddRow = CCtrlPanel::kAddRow;
// Appended to the patterns used while running: it matches the trailing end clock, optionally
// preceded by a two-digit pair joined by a slash, and anchors the match at the end of the text.
constexpr const char* kEnd = " · ends at (\\d\\d/\\d\\d )?\\d\\d:\\d\\d$";

// Waits until the panel's progress line matches the pattern (an end pattern added).
template <class Rig>
bool LineShows(Rig& p, const QString& pattern, int ms = 15000) {
    // Built once outside the polled lambda; callers supply their own anchors, and a false result
    // means the time ran out before the text matched.
    const QRegularExpression expression(pattern);
    return p.WaitFor([&] { return expression.match(p.panel->ProgressLine().Text()).hasMatch(); },
                     ms);
}

template <class Rig>
std::string LineOf(const Rig& p) {
    return p.panel->ProgressLine().Text().toStdString();
}

// What a screen reader gets of the line: its name, its text as description, and during a
// run the step as value (-1 for none).
struct CLineRead {
    QString name;
    QString description;
    double step = -1;
    double steps = -1;
};

CLineRead ReadLine(const CMySt& line) {
    // queryAccessibleInterface takes a non-const object, hence the cast.
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(const_cast<CMySt*>(&line));
    CLineRead read{node->text(QAccessible::Name), node->text(QAccessible::Description)};
    // With no value interface, step and steps stay -1, which is what the tests expect while no run
    // is going on.
    if (QAccessibleValueInterface* value = node->valueInterface()) {
        read.step = value->currentValue().toDouble();
        read.steps = value->maximumValue().toDouble();
    }
    return read;
}

// The line before, during and after a run; the running step's row is marked while the
// operator's selection stays where it was.
TEST(ProgramProgress, TheLineAndTheRowFollowAMagneticProgramToItsEnd) {
    CMagPanelRig p(9);
    p.Open();
    EXPECT_EQ(LineOf(p), "") << "no rows, no duration";
    p.Click(kAddRow);
    p.Click(kAddRow);
    p.FillRow(0, {"1", "00:00:02", "300", "40", "FALSE", "", "00:00:01", "2"});
    p.FillRow(1, {"2", "00:00:01", "400", "45", "FALSE", "", "00:00:00", "1"});
    // Two cycles of 2 + 1 s with the motor's 2 s after each, 0.5 s, then 1 + 2 s.
    ASSERT_TRUE(LineShows(p, "^Predicted duration: 14 s$", 2000)) << LineOf(p);
    CLineRead read = ReadLine(p.panel->ProgressLine());
    EXPECT_EQ(read.name, Text(288));
    EXPECT_EQ(read.description, QStringLiteral("Predicted duration: 14 s"));
    EXPECT_EQ(read.step, -1);
    // Row 1 is selected before the run so later checks can show that marking row 0, and then row
    // 1, as running leaves the selection alone.
    p.List().SetRowSelected(1, true);

    p.Click(kProgramRun);
    // The first step runs for 2 s, so the time left may already read 00:00:01 when the line is
    // polled.
    ASSERT_TRUE(
        LineShows(p, QStringLiteral("^step 1 of 2 · cycle 1 of 2 · run · 00:00:0[12] left") + kEnd))
        << LineOf(p);
    EXPECT_EQ(p.List().MarkedRow(), 0);
    read = ReadLine(p.panel->ProgressLine());
    EXPECT_EQ(read.description, p.panel->ProgressLine().Text());
    EXPECT_EQ(read.step, 1);
    EXPECT_EQ(read.steps, 2);
    // Row 0's rest column is 00:00:01 and its cycle count is 2, so the second cycle eventually
    // shows its rest phase with 1 or 0 s left.
    ASSERT_TRUE(LineShows(
        p, QStringLiteral("^step 1 of 2 · cycle 2 of 2 · rest · 00:00:0[01] left") + kEnd))
        << LineOf(p);
    ASSERT_TRUE(LineShows(p, "^step 2 of 2 · cycle 1 of 1 · run")) << LineOf(p);
    EXPECT_EQ(p.List().MarkedRow(), 1);
    EXPECT_EQ(ReadLine(p.panel->ProgressLine()).step, 2);
    EXPECT_FALSE(p.List().IsRowSelected(0));
    EXPECT_TRUE(p.List().IsRowSelected(1)) << "the selection is the operator's";

    // The program is predicted to take about 14 s, so the end box gets a wider limit than
    // LineShows uses.
    ASSERT_TRUE(p.WaitFor([&] { return !p.tips.shown.empty(); }, 20000));
    EXPECT_EQ(p.LastBox(), Text(88));
    EXPECT_EQ(p.List().MarkedRow(), -1);
    EXPECT_EQ(LineOf(p), "Predicted duration: 14 s");
    EXPECT_EQ(ReadLine(p.panel->ProgressLine()).step, -1);
}

TEST(ProgramProgress, AnEditMovesTheDurationAndAStopTakesTheLineAway) {
    CMagPanelRig p(9);
    p.Open();
    p.Click(kAddRow);
    p.FillRow(0, {"1", "00:10:00", "300", "40", "FALSE", "", "00:05:00", "3"});
    // Three cycles of 10 min run and 5 min rest make 45 min, plus the motor's 2 s after each cycle
    // makes 6 s; with two cycles the total is 30 min 4 s.
    ASSERT_TRUE(LineShows(p, "^Predicted duration: 45 min 6 s$", 2000)) << LineOf(p);
    p.FillRow(0, {"1", "00:10:00", "300", "40", "FALSE", "", "00:05:00", "2"});
    ASSERT_TRUE(LineShows(p, "^Predicted duration: 30 min 4 s$", 2000)) << LineOf(p);

    p.Click(kProgramRun);
    ASSERT_TRUE(LineShows(
        p, QStringLiteral("^step 1 of 1 · cycle 1 of 2 · run · 00:(10:00|09:5\\d) left") + kEnd))
        << LineOf(p);
    EXPECT_EQ(p.List().MarkedRow(), 0);
    p.tips.answer = 6;
    // A second click on the run button, while a run is on, stops it; the box text, the cleared
    // mark and the restored prediction are checked.
    p.Click(kProgramRun);
    EXPECT_EQ(p.LastBox(), Text(97));
    EXPECT_EQ(p.List().MarkedRow(), -1);
    EXPECT_EQ(LineOf(p), "Predicted duration: 30 min 4 s");
}

TEST(ProgramProgress, AnOverheadProgramShowsItsStepsWithoutCycles) {
    COhsPanelRig p(3);
    p.Open();
    p.Click(kAddRow);
    p.Click(kAddRow);
    p.FillRow(0, {"1", "2", "400", Text(186)});
    p.FillRow(1, {"2", "600", "800", Text(186)});
    // 2 s and 600 s with the motor's 1 s after each, and 0.5 s between them.
    ASSERT_TRUE(LineShows(p, "^Predicted duration: 10 min 5 s$", 2000)) << LineOf(p);

    p.Click(kProgramRun);
    // Overhead steps have no cycles, so the line goes straight from the step count to the time
    // left.
    ASSERT_TRUE(LineShows(p, QStringLiteral("^step 1 of 2 · 00:00:0[12] left") + kEnd))
        << LineOf(p);
    EXPECT_EQ(p.List().MarkedRow(), 0);
    // The second step lasts 600 s, so its time left reads 10:00 or a few seconds under.
    ASSERT_TRUE(LineShows(p, QStringLiteral("^step 2 of 2 · 00:(10:00|09:5\\d) left") + kEnd))
        << LineOf(p);
    EXPECT_EQ(p.List().MarkedRow(), 1);
    p.tips.answer = 6;
    p.Click(kProgramRun);
    EXPECT_EQ(p.List().MarkedRow(), -1);
    EXPECT_EQ(LineOf(p), "Predicted duration: 10 min 5 s");
}

}  // namespace
}  // namespace quorvel::test
