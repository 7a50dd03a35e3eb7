/*
 * Exercises the magnetic stirrer panel CMagCtrlDlg end to end through CMagPanelRig. Clicks, typed
 * fields and posted worker messages go in. The simulated instrument's state, labels, button modes,
 * the boxes recorded in tips, the codes recorded in owner and the files written come out. Tests
 * cover manual runs on three models, checks that refuse a start, step list editing, saving and
 * opening, a program run, lost links, an unwritable journal, samples, model and language changes,
 * remembered values, tab order and accessible names. Throughout, a run button's Mode is 2 while
 * running and 1 when idle.
 */
#include <QAccessible>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "charts/gene_crv.h"
#include "engine/experiment/mag_exp.h"
#include "engine/workers/worker_messages.h"
#include "grid/my_edit_lst.h"
#include "grid/step_list_setup.h"
#include "language/language_info.h"
#include "panels/mag_panel_rig.h"
#include "platform/remembered_settings.h"
#include "widgets/lang_text.h"
#include "widgets/my_drop_ed.h"
#include "widgets/text_format.h"
#include "widgets/window_message.h"

namespace quorvel::test {
namespace {

using Panel = CMagCtrlDlg;

constexpr int kSpeedRun = Panel::kSpeedRun;
// The panel's second run is the heating run.
constexpr int kHeatRun = Panel::kSecondRun;
constexpr int kTimerRun = Panel::kTimerRun;
constexpr int kRecordRun = Panel::kRecordRun;
constexpr int kProgramRun = Panel::kProgramRun;

CMyEditLst& List(const CMagPanelRig& p) {
    return p.panel->StepList();
}

// Speed view first, then the temperature view; the sample test reads them by these positions.
std::vector<CGeneCrv*> Views(const CMagPanelRig& p) {
    return {&p.panel->SpeedView(), &p.panel->SecondView()};
}

// Fills from column 0. As the rows below use them, the columns are number, run time, speed,
// temperature, wait (TRUE or FALSE), ramp, rest time and cycles.
void FillRow(CMyEditLst& list, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c)
        list.SetCellText(cells[c], row, c, false);
}

// ---- Manual functions against the simulator, in both command sets.

class MagPanelModels : public ::testing::TestWithParam<int> {};

// Runs for models 9, 0 and 2, covering both command sets; model 0 is the one the refused-request
// cases call a B-set model.
TEST_P(MagPanelModels, EachManualFunctionStartsReportsAndStops) {
    CMagPanelRig p(GetParam());
    p.Open();
    const CMagExp& exp = p.rig.exp;

    p.Type(Panel::kSpeedField, QStringLiteral("400"));
    p.Click(kSpeedRun);
    // Waiting for read-out 2248 to leave idle text 14 proves a reading reached the panel, not just
    // that the simulator started.
    ASSERT_TRUE(p.WaitFor([&] { return p.Instrument().stirOn && p.Label(2248) != Text(14); }))
        << p.LastBox().toStdString();
    EXPECT_EQ(p.Mode(kSpeedRun), 2);
    EXPECT_FALSE(p.Enabled(kProgramRun)) << "a manual run locks the program";
    EXPECT_FALSE(p.Enabled(Panel::kModelSelector));
    EXPECT_FALSE(p.Enabled(Panel::kSpeedField));
    p.Click(kSpeedRun);
    EXPECT_FALSE(p.Instrument().stirOn);
    EXPECT_EQ(p.Mode(kSpeedRun), 1);
    EXPECT_EQ(p.Label(2248), Text(14));
    EXPECT_TRUE(p.Enabled(Panel::kModelSelector));
    EXPECT_TRUE(p.Enabled(kProgramRun));

    // Only models with a heating mode need one chosen; otherwise the start would be refused with
    // text 135.
    if (exp.hasHeatMode) p.Find<CMyCb>(Panel::kHeatModeSelector)->SelectItem(1);
    p.Type(Panel::kTempField, QStringLiteral("45.3"));
    p.Click(kHeatRun);
    ASSERT_TRUE(p.WaitFor([&] { return p.Instrument().heatOn && p.Label(2249) != Text(14); }))
        << p.LastBox().toStdString();
    // The typed 45.3 reaches the instrument as 453, in tenths of a degree.
    EXPECT_EQ(p.Instrument().setTemp, 453);
    p.Click(kHeatRun);
    EXPECT_FALSE(p.Instrument().heatOn);
    EXPECT_EQ(p.Mode(kHeatRun), 1);

    if (exp.hasTimer) {
        // An empty hours field is accepted when minutes are given; both empty is refused (text 101
        // below).
        p.Type(Panel::kHoursField, QString());
        p.Type(Panel::kMinutesField, QStringLiteral("5"));
        p.Click(kTimerRun);
        ASSERT_TRUE(p.WaitFor([&] { return p.Instrument().timerOn; }));
        p.Click(kTimerRun);
        EXPECT_FALSE(p.Instrument().timerOn);
        EXPECT_EQ(p.Label(2250), Text(14));
    }
    EXPECT_TRUE(p.tips.shown.empty()) << p.LastBox().toStdString();
    // The first four codes the owner received are the ones sent by the speed and heating starts
    // and stops above.
    const std::vector<int> speedCodes(p.owner.codes.begin(), p.owner.codes.begin() + 4);
    EXPECT_EQ(speedCodes, (std::vector<int>{7, 8, 9, 10}));
}

// Model indexes passed to CMagPanelRig.
INSTANTIATE_TEST_SUITE_P(CommandSets, MagPanelModels, ::testing::Values(9, 0, 2));

TEST(MagPanel, AWorkerThatLosesTheInstrumentShowsItsFailureAndReturnsToStart) {
    CMagPanelRig p(9);
    p.rig.exp.linkGraceMs = 0;  // no retrying through a loose cable: the first failure ends it
    p.Open();
    p.Type(Panel::kSpeedField, QStringLiteral("400"));
    p.Click(kSpeedRun);
    ASSERT_TRUE(p.WaitFor([&] { return p.Instrument().stirOn; }));
    // The simulated device stops answering, so the running speed worker fails and ends.
    p.rig.device.Faults().Add(0, {sim::FaultKind::kNoReply, 0, -1});
    // Waits up to 30000 ms for the failure box.
    ASSERT_TRUE(p.WaitFor([&] { return !p.tips.shown.empty(); }, 30000));
    EXPECT_EQ(p.tips.shown.back().form, 3);
    // Text 70 is the speed worker's end-on-failure message, shown as form 3 like every refusal
    // here; the owner's last code is 11.
    EXPECT_EQ(p.LastBox(), Text(70));
    EXPECT_EQ(p.Mode(kSpeedRun), 1);
    EXPECT_EQ(p.owner.codes.back(), 11);
    EXPECT_TRUE(p.Enabled(kSpeedRun));
}

// ---- The checks before a start.

struct CCheckCase {
    const char* name;
    int model;
    int button;
    std::vector<std::pair<int, QString>> fields;
    QString expected;  // the box's text starts with it
};

TEST(MagPanel, ARefusedRequestShowsItsMessageAndStartsNothing) {
    // Sets the shared language so that Text and Format below build the same strings the panel
    // shows.
    CLanguageInfo::GetInstance()->language = 1;
    // Text 59 ends a joined check message, so most expected texts carry it.
    const QString end = Text(59);
    // Fields 2300 to 2303 are speed, temperature, hours and minutes. Letters and a 20-digit number
    // both get range message 65, with 50 to 1500 for model 9 and 100 to 1500 for model 0. The
    // heating-mode refusal 135 stands alone without 59.
    const std::vector<CCheckCase> cases = {
        {"empty speed", 9, kSpeedRun, {{2300, ""}}, Text(64) + end},
        {"letters", 9, kSpeedRun, {{2300, "abc"}}, Format(65, {50, 1500}) + end},
        {"too fast for a B-set model",
         0,
         kSpeedRun,
         {{2300, "1600"}},
         Format(65, {100, 1500}) + end},
        {"huge number",
         9,
         kSpeedRun,
         {{2300, "99999999999999999999"}},
         Format(65, {50, 1500}) + end},
        {"no heating mode", 9, kHeatRun, {{2301, "45"}}, Text(135)},
        {"no temperature", 2, kHeatRun, {{2301, ""}}, Text(99) + end},
        {"timer empty", 9, kTimerRun, {{2302, ""}, {2303, ""}}, Text(101) + end},
        {"pasted lines", 9, kSpeedRun, {{2300, "400\n500"}}, QString()},
    };
    for (const CCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMagPanelRig p(c.model);
        p.Open();
        for (const auto& [id, text] : c.fields)
            p.Type(id, text);
        p.Click(c.button);
        // The pasted-lines case only checks that a start and a second click on a field holding two
        // lines return without crashing.
        if (c.expected.isEmpty()) {
            // A field keeps one line: the pasted text is a plain number or refused, never a crash.
            p.Click(c.button);
            continue;
        }
        ASSERT_FALSE(p.tips.shown.empty());
        EXPECT_EQ(p.tips.shown.back().form, 3);
        EXPECT_TRUE(p.LastBox().startsWith(c.expected)) << p.LastBox().toStdString();
        EXPECT_EQ(p.Mode(c.button), 1);
        // A refused start sends nothing to the owner.
        EXPECT_TRUE(p.owner.codes.empty());
    }
}

// ---- Program list buttons.

TEST(MagPanel, DeletingSelectedRowsRenumbersTheRest) {
    // Delete with no rows gives 136, and with rows but none selected gives 137. Deleting rows 1
    // and 3 of five leaves three rows renumbered 1 to 3. New rows start at run time 00:00:00 with
    // 1 cycle.
    CMagPanelRig p(9);
    p.Open();
    p.Click(Panel::kDeleteRows);
    EXPECT_EQ(p.LastBox(), Text(136));
    for (int i = 0; i < 5; ++i)
        p.Click(Panel::kAddRow);
    CMyEditLst& list = List(p);
    ASSERT_EQ(list.RowCount(), 5);
    EXPECT_EQ(list.GetCellText(4, 0), QStringLiteral("5"));
    EXPECT_EQ(list.GetCellText(4, 1), QStringLiteral("00:00:00"));
    EXPECT_EQ(list.GetCellText(4, kMagColCycles), QStringLiteral("1"));
    p.Click(Panel::kDeleteRows);
    EXPECT_EQ(p.LastBox(), Text(137));
    list.SetRowSelected(1, true);
    list.SetRowSelected(3, true);
    p.Click(Panel::kDeleteRows);
    ASSERT_EQ(list.RowCount(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(list.GetCellText(r, 0), QString::number(r + 1));
}

struct CRowCase {
    const char* name;
    int model;
    QStringList cells;
    QString expected;  // empty: the check passes and the save dialog opens
};

// Saving an empty list gives 142 before each one-row case. Model 3 has no speed, so an empty speed
// passes there. Model 5 has no heater, so waiting is refused with 701. 100000 cycles pass and
// 100001 fail with 183 filled with 0 and 100000. A ramp of 0 with waiting fails with 700 filled
// with 50.0.
TEST(MagPanel, TheProgramListCheckRunsBeforeSaving) {
    CLanguageInfo::GetInstance()->language = 1;
    const std::vector<CRowCase> cases = {
        {"empty speed with stirring",
         9,
         {"1", "00:00:10", "", "40", "FALSE", "", "00:00:00", "1"},
         Text(145)},
        {"empty speed without stirring",
         3,
         {"1", "00:00:10", "", "40", "FALSE", "", "00:00:00", "1"},
         ""},
        {"cycles at the limit",
         9,
         {"1", "00:00:10", "300", "40", "FALSE", "", "00:00:00", "100000"},
         ""},
        {"cycles beyond it",
         9,
         {"1", "00:00:10", "300", "40", "FALSE", "", "00:00:00", "100001"},
         Format(183, {0, 100000})},
        {"speed too high",
         9,
         {"1", "00:00:10", "1600", "40", "FALSE", "", "00:00:00", "1"},
         Format(147, {50, 1500})},
        {"waiting with a ramp",
         9,
         {"1", "00:00:10", "300", "40", "TRUE", "2.5", "00:00:00", "1"},
         ""},
        {"a ramp of nothing",
         9,
         {"1", "00:00:10", "300", "40", "TRUE", "0", "00:00:00", "1"},
         Format(700, {50.0})},
        {"waiting without a heater",
         5,
         {"1", "00:00:10", "300", "", "TRUE", "", "00:00:00", "1"},
         Text(701)},
    };
    for (const CRowCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMagPanelRig p(c.model);
        p.Open();
        p.Click(Panel::kSaveProgram);
        EXPECT_EQ(p.LastBox(), Text(142));
        // Clears the recorded boxes so ExpectSaveOutcome sees only the second save's result.
        p.tips.shown.clear();
        p.Click(Panel::kAddRow);
        FillRow(List(p), 0, c.cells);
        p.Click(Panel::kSaveProgram);
        p.ExpectSaveOutcome(c.expected, QStringLiteral("Experiment File(*.proc)|*.proc||"));
    }
}

// A copied step keeps its wait and ramp; the pasted one waits too, and both go into the
// program that runs.
TEST(MagPanel, WaitAndRampAreCopiedAndPastedLikeTheOtherColumns) {
    // Copying writes each cell followed by '/', one line per row, and pasting appends the copy as
    // row 2. The save then writes both rows, and CMagStepMng reads each back with wait on, ramp
    // 2.5 and speed 300.
    CMagPanelRig p(9);
    p.Open();
    p.Click(Panel::kAddRow);
    CMyEditLst& list = List(p);
    FillRow(list, 0, {"1", "00:01:00", "300", "80.0", "TRUE", "2.5", "00:00:00", "1"});
    list.SetRowSelected(0, true);
    ASSERT_EQ(list.CopySelectedRows(), 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("1/00:01:00/300/80.0/TRUE/2.5/00:00:00/1/\n"));
    ASSERT_EQ(list.PasteRows(), 0);
    ASSERT_EQ(list.RowCount(), 2);
    EXPECT_TRUE(list.Model().Cell(1, kMagColWait)->Checked);
    EXPECT_EQ(list.GetCellText(1, kMagColRamp), QStringLiteral("2.5"));
    const QString path = QString::fromStdString(p.dir.Dir() + "copied.proc");
    p.files.answer = path;
    p.Click(Panel::kSaveProgram);
    CMagStepMng saved;
    // LoadProgram returns 0 once the file is read.
    ASSERT_EQ(saved.LoadProgram(path.toStdString()), 0) << p.LastBox().toStdString();
    ASSERT_EQ(saved.StepList().Count(), 2);
    for (const MagStepPrm& step : saved.StepList()) {
        EXPECT_TRUE(step.WaitTemp);
        EXPECT_EQ(step.RampRate, 2.5f);
        EXPECT_EQ(step.SetSpeed, 300);
    }
}

TEST(MagPanel, SaveAndOpenGoThroughProgramFiles) {
    CMagPanelRig p(9);
    p.Open();
    p.Click(Panel::kAddRow);
    FillRow(List(p), 0, {"1", "00:01:30", "300", "45.5", "FALSE", "", "00:00:10", "2"});
    p.Click(Panel::kAddRow);
    FillRow(List(p), 1, {"2", "00:02:00", "300", "80.0", "TRUE", "1.5", "00:00:00", "1"});
    const QString path = QString::fromStdString(p.dir.Dir() + "two.proc");
    p.files.answer = path;
    p.Click(Panel::kSaveProgram);
    ASSERT_TRUE(QFile::exists(path)) << p.LastBox().toStdString();
    // A third row is added before opening, so the count of 2 afterwards shows the open replaced
    // the list rather than adding to it.
    p.Click(Panel::kAddRow);
    p.Click(Panel::kOpenProgram);
    EXPECT_EQ(p.files.requests.back().filter,
              QStringLiteral("Original data file(*.proc)|*.proc||"));
    CMyEditLst& list = List(p);
    ASSERT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.GetCellText(0, 1), QStringLiteral("00:01:30"));
    EXPECT_EQ(list.GetCellText(0, kMagColWait), QStringLiteral("FALSE"));
    // Row 0's empty ramp stays empty after saving and opening.
    EXPECT_EQ(list.GetCellText(0, kMagColRamp), QString());
    EXPECT_EQ(list.GetCellText(0, kMagColCycles), QStringLiteral("2"));
    EXPECT_EQ(list.GetCellText(1, kMagColTemp), QStringLiteral("80.0"));
    EXPECT_EQ(list.GetCellText(1, kMagColWait), QStringLiteral("TRUE"));
    EXPECT_EQ(list.GetCellText(1, kMagColRamp), QStringLiteral("1.5"));
    EXPECT_EQ(list.GetCellText(1, kMagColRestTime), QStringLiteral("00:00:00"));

    p.files.answer = QString::fromStdString(p.dir.Dir() + "not-a-program.proc");
    // Three bytes that are not a program make the open fail with 144.
    std::ofstream(p.files.answer.toStdString()) << "abc";
    p.Click(Panel::kOpenProgram);
    EXPECT_EQ(p.LastBox(), Text(144));
}

// With no sample recorded, export only says so with 155 and never asks for a file.
TEST(MagPanel, ExportBeforeAnySampleSaysThereIsNothing) {
    CMagPanelRig p(9);
    p.Open();
    p.Click(Panel::kExport);
    EXPECT_EQ(p.LastBox(), Text(155));
    EXPECT_TRUE(p.files.requests.empty());
}

// ---- A program run on the simulator.

TEST(MagPanel, AProgramFromAFileRunsInOrderIsQueriedOnStopAndItsDataExport) {
    CMagPanelRig p(9);
    p.Open();
    // Builds the program in code and saves it, then opens it through the panel. The instrument
    // should show speed 300 for the first step, then 500 with set temperature 500, in tenths, for
    // the second.
    CMagStepMng program;
    program.AppendStep({2, 300, 40.0f, 0, 1});
    program.AppendStep({600, 500, 50.0f, 0, 1});
    const std::string file = p.dir.Dir() + "two-steps.proc";
    ASSERT_EQ(program.SaveProgram(file), 0);
    p.files.answer = QString::fromStdString(file);
    p.Click(Panel::kOpenProgram);
    CMyEditLst& list = List(p);
    ASSERT_EQ(list.RowCount(), 2);
    p.Click(kProgramRun);
    ASSERT_TRUE(p.WaitFor([&] { return p.Instrument().stirOn && p.Instrument().heatOn; }))
        << p.LastBox().toStdString();
    EXPECT_EQ(p.Instrument().setSpeed, 300);
    EXPECT_EQ(p.Mode(kProgramRun), 2);
    // Speed and temperature of a step go out one after the other, so wait for both.
    ASSERT_TRUE(p.WaitFor(
        [&] { return p.Instrument().setSpeed == 500 && p.Instrument().setTemp == 500; }, 15000))
        << "the second step follows the first";
    // While a program runs, the manual runs, row editing and opening are locked; saving and export
    // stay enabled.
    for (const int id :
         std::initializer_list<int>{kSpeedRun, kHeatRun, kTimerRun, kRecordRun, Panel::kAddRow,
                                    Panel::kDeleteRows, Panel::kOpenProgram}) {
        EXPECT_FALSE(p.Enabled(id)) << id;
    }
    EXPECT_TRUE(p.Enabled(Panel::kSaveProgram));
    EXPECT_TRUE(p.Enabled(Panel::kExport));
    ASSERT_TRUE(p.WaitFor([&] { return p.rig.exp.TimeLog.size() >= 2; }));
    EXPECT_GE(Views(p)[0]->Line(1)->Points.Count(), 2u);

    // Saving during the run writes the rows, never the running program.
    FillRow(list, 1, {"2", "00:10:00", "900", "50", "FALSE", "", "00:00:00", "1"});
    p.files.answer = QString::fromStdString(p.dir.Dir() + "edited.proc");
    p.Click(Panel::kSaveProgram);
    ASSERT_EQ(p.rig.exp.StepList().Count(), 2);
    // The edited row asks for 900, but the running program still holds 500 for its second step.
    EXPECT_EQ(p.rig.exp.StepList().At(1)->SetSpeed, 500);

    // tips.answer is what the next question returns: with 2, stop question 165 leaves the program
    // running; with 6, the program stops with 97 and owner code 34.
    p.tips.answer = 2;
    p.Click(kProgramRun);
    EXPECT_EQ(p.LastBox(), Text(165));
    EXPECT_EQ(p.Mode(kProgramRun), 2);
    EXPECT_TRUE(p.Enabled(kProgramRun));
    EXPECT_TRUE(p.Instrument().stirOn);

    p.tips.answer = 6;
    p.Click(kProgramRun);
    EXPECT_FALSE(p.Instrument().stirOn);
    EXPECT_FALSE(p.Instrument().heatOn);
    EXPECT_EQ(p.LastBox(), Text(97));
    EXPECT_EQ(p.Mode(kProgramRun), 1);
    EXPECT_EQ(p.owner.codes.back(), 34);

    const std::string csv = p.dir.Dir() + "run.csv";
    p.files.answer = QString::fromStdString(csv);
    p.Click(Panel::kExport);
    EXPECT_EQ(p.files.requests.back().filter, QStringLiteral("Data File(*.csv)|*.csv||"));
    // More than 20 bytes shows the export wrote recorded samples, not just a header.
    EXPECT_GT(std::filesystem::file_size(csv), 20u);
}

// A one-step program of one second runs to its end: text 88, owner code 35 and an idle button.
TEST(MagPanel, AProgramThatRunsToItsEndSaysSo) {
    CMagPanelRig p(9);
    p.Open();
    p.Click(Panel::kAddRow);
    FillRow(List(p), 0, {"1", "00:00:01", "300", "40", "FALSE", "", "00:00:00", "1"});
    p.Click(kProgramRun);
    ASSERT_TRUE(p.WaitFor([&] { return !p.tips.shown.empty(); }, 20000));
    EXPECT_EQ(p.LastBox(), Text(88));
    EXPECT_EQ(p.owner.codes.back(), 35);
    EXPECT_EQ(p.Mode(kProgramRun), 1);
}

// ---- Unattended runs: a loose cable, a journal that cannot be written.

// Positions of a curve that hold no sample.
size_t EmptyPositions(const CGeneCrv& view, int line) {
    // Counts NaN Y values, which the curves use for positions without a sample.
    const CCrvPoints& points = view.Line(line)->Points;
    size_t empty = 0;
    for (size_t i = 0; i < points.Count(); ++i)
        empty += std::isnan(points.Y(i)) ? 1 : 0;
    return empty;
}

// The read-outs say the connection is lost while the recording retries, show what they
// showed once the instrument is back, and the curves break over the seconds without samples.
TEST(MagPanel, ARecordingThatLosesItsInstrumentSaysSoAndGoesOnWhenItIsBack) {
    CMagPanelRig p(9);
    p.Open();
    p.Click(kRecordRun);
    ASSERT_TRUE(p.WaitFor([&] { return p.rig.exp.TimeLog.size() >= 2; }));
    const QString before = p.Label(Panel::kSpeedReadout);
    p.rig.device.Vanish(6000);  // longer than the channel's own recovery
    ASSERT_TRUE(p.WaitFor([&] { return p.Label(Panel::kSpeedReadout) == Text(230); }, 10000));
    EXPECT_EQ(p.Label(Panel::kSecondReadout), Text(230));
    // The sample count during the gap; two more after the link returns show the recording resumed.
    const size_t samplesInGap = p.rig.exp.TimeLog.size();
    ASSERT_TRUE(p.WaitFor([&] { return p.Label(Panel::kSpeedReadout) != Text(230); }, 20000));
    EXPECT_EQ(p.Label(Panel::kSpeedReadout), before);
    EXPECT_NE(p.Label(Panel::kSecondReadout), Text(230));
    ASSERT_TRUE(p.WaitFor([&] { return p.rig.exp.TimeLog.size() >= samplesInGap + 2; }));
    EXPECT_EQ(p.Mode(kRecordRun), 2) << "the recording goes on";
    EXPECT_TRUE(p.tips.shown.empty()) << p.LastBox().toStdString();
    for (const CGeneCrv* view : Views(p)) {
        for (int line = 0; line < 2; ++line) {
            EXPECT_GE(EmptyPositions(*view, line), 3u) << "a gap of a few seconds";
            // Every logged sample has a point and every other point is a gap, so the curves hold
            // exactly one position per sample or missing sample.
            EXPECT_EQ(view->Line(line)->Points.Count(),
                      p.rig.exp.TimeLog.size() + EmptyPositions(*view, line));
        }
    }
    p.Click(kRecordRun);
    EXPECT_EQ(p.Mode(kRecordRun), 1);
}

// A lost speed run beside a recording: the shared read-out comes back once both are back,
// and a run that ends while it retries leaves no stale text behind.
TEST(MagPanel, ReadoutsSharedByTwoLostRunsComeBackOnceBothAreBack) {
    // Posts link states directly and delivers them at once with sendPostedEvents, so no simulator
    // timing is involved. The speed run and the recording share these read-outs, which go back to
    // idle only when both report kLinkBack. The font height is compared afterwards, so fitting the
    // long text must leave no lasting change to the font.
    CMagPanelRig p(9);
    p.Open();
    const QString idle = p.Label(Panel::kSpeedReadout);
    const auto post = [&](unsigned run, intptr_t left) {
        p.controller.WorkerInbox().Post(WM_LINK_STATE, run, left);
        QCoreApplication::sendPostedEvents();
    };
    const CMySt& readout = *p.Find<CMySt>(Panel::kSpeedReadout);
    const int fontHeight = readout.LogFont().height;
    post(WM_SPEED_RUN_END, 60);
    post(WM_RECORD_END, 59);
    // A second lost report for the same run is answered by one kLinkBack below, not two.
    post(WM_SPEED_RUN_END, 58);
    // The long text fits the small read-out.
    EXPECT_LE(MeasureFormattedText(readout.Font(), readout.width(), readout.Text(),
                                   readout.EffectiveFormat())
                  .height(),
              readout.height());
    post(WM_SPEED_RUN_END, kLinkBack);
    // Still 230, because the recording that shares the read-out is still lost.
    EXPECT_EQ(p.Label(Panel::kSpeedReadout), Text(230));
    post(WM_RECORD_END, kLinkBack);
    EXPECT_EQ(p.Label(Panel::kSpeedReadout), idle);
    EXPECT_EQ(p.Label(Panel::kSecondReadout), idle);
    EXPECT_EQ(readout.LogFont().height, fontHeight);

    post(WM_TIMER_RUN_END, 3);
    EXPECT_EQ(p.Label(Panel::kHoursReadout), Text(230));
    p.controller.WorkerInbox().Post(WM_TIMER_RUN_END, 0, 0);  // the grace ran out: the worker ended
    QCoreApplication::sendPostedEvents();
    // Hours and minutes both belong to the timer run, so both return to idle when it ends while
    // lost.
    EXPECT_EQ(p.Label(Panel::kHoursReadout), idle);
    EXPECT_EQ(p.Label(Panel::kMinutesReadout), idle);
}

// The operator hears once that the journal cannot be written; the run goes on in memory.
TEST(MagPanel, AJournalThatCannotBeWrittenIsToldOnceAndTheRunGoesOn) {
    CMagPanelRig p(9);
    // A plain file where the journal path needs a folder makes the journal impossible to create.
    std::ofstream(p.dir.Dir() + "blocker") << "a file where the journal folder should be";
    p.rig.exp.journalFolder = p.dir.Dir() + "blocker/runs/";
    p.Open();
    p.Click(kRecordRun);
    ASSERT_TRUE(p.WaitFor([&] { return p.rig.exp.TimeLog.size() >= 3; }));
    ASSERT_EQ(p.tips.shown.size(), 1u);
    EXPECT_EQ(p.tips.shown[0].form, 3);
    const QString told = p.tips.shown[0].text;
    // The fixed part of text 232 before its %s; the box must start with it and be longer than the
    // bare format, so a reason was filled in.
    const QString head = Text(232).left(Text(232).indexOf(QLatin1String("%s")));
    EXPECT_TRUE(told.startsWith(head)) << told.toStdString();
    EXPECT_GT(told.size(), Text(232).size()) << "says what went wrong";
    EXPECT_EQ(p.Mode(kRecordRun), 2);
    p.Click(kRecordRun);
    // Stopping the recording adds no second box.
    EXPECT_EQ(p.tips.shown.size(), 1u);
    const std::string csv = p.dir.Dir() + "run.csv";
    p.files.answer = QString::fromStdString(csv);
    p.Click(Panel::kExport);
    EXPECT_GT(std::filesystem::file_size(csv), 20u) << "the export still works";
}

// ---- Samples, model, language and remembered values.

TEST(MagPanel, ASampleFeedsBothChartsAndTheRunData) {
    CMagPanelRig p(9);
    p.Open();
    p.controller.WorkerInbox().Post(WM_RECORD_DATA, (300u << 16) | 400u, (370 << 16) | 365);
    QCoreApplication::sendPostedEvents();
    const std::vector<CGeneCrv*> views = Views(p);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0]->Line(0)->Points.Y(0), 300);
    EXPECT_EQ(views[0]->Line(1)->Points.Y(0), 400);
    EXPECT_DOUBLE_EQ(views[1]->Line(0)->Points.Y(0), 37.0);
    EXPECT_DOUBLE_EQ(views[1]->Line(1)->Points.Y(0), 36.5);
    ASSERT_EQ(p.rig.exp.TimeLog.size(), 1u);
    EXPECT_EQ(p.rig.exp.SetSpeedLog[0], 300);
    EXPECT_FLOAT_EQ(p.rig.exp.Ch2ActLog[0], 36.5f);

    p.Click(Panel::kSpeedLine1);
    EXPECT_FALSE(views[0]->Line(1)->Visible);
}

TEST(MagPanel, AModelChangeAppliesCapabilitiesAndListHeaders) {
    CMagPanelRig p(9);
    p.Open();
    CMyCb& model = *p.Find<CMyCb>(Panel::kModelSelector);
    // The model change is handled through a posted event, hence sendPostedEvents before each
    // check. Model 3 has no speed, so the speed field, the speed start and column 2 are locked.
    model.SelectItem(3, false);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(p.rig.exp.modelIndex, 3);
    EXPECT_FALSE(p.Enabled(Panel::kSpeedField));
    EXPECT_FALSE(p.Enabled(kSpeedRun));
    EXPECT_TRUE(List(p).Model().Column(2)->Locked);

    model.SelectItem(5, false);  // no heater: no temperature, no waiting, no ramp
    QCoreApplication::sendPostedEvents();
    for (const int column : {kMagColTemp, kMagColWait, kMagColRamp})
        EXPECT_TRUE(List(p).Model().Column(column)->Locked) << column;

    model.SelectItem(0, false);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(p.rig.exp.cmdSetB, 1);
    EXPECT_TRUE(p.Enabled(kSpeedRun));
    EXPECT_FALSE(List(p).Model().Column(2)->Locked);
    for (const int column : {kMagColTemp, kMagColWait, kMagColRamp})
        EXPECT_FALSE(List(p).Model().Column(column)->Locked) << column;
    // Model 0 uses command set B; its speed header is filled with 100 to 1500, and its temperature
    // header with the experiment's tempMin and tempMax.
    EXPECT_EQ(List(p).Model().Column(2)->Header, Format(32, {100, 1500}));
    const CMagExp& exp = p.rig.exp;
    EXPECT_EQ(List(p).Model().Column(3)->Header,
              Format(33, {double{exp.tempMin}, double{exp.tempMax}}));
}

TEST(MagPanel, ALanguageSwitchKeepsEachModelItsName) {
    CMagPanelRig p(9);
    p.Open();
    CLanguageInfo::GetInstance()->language = 0;
    // After the switch, the selector's 12 items are rebuilt from the model texts: item 2 reads 111
    // and item 11 reads 120. The selection stays at 9. The language is set back to 1 at the end
    // for the tests that follow.
    p.panel->RefreshTexts();
    const QStringList items = p.Find<CMyCb>(Panel::kModelSelector)->Items();
    ASSERT_EQ(items.size(), 12);
    EXPECT_EQ(items[2], Text(111));
    EXPECT_EQ(items[11], Text(120));
    EXPECT_EQ(p.Find<CMyCb>(Panel::kModelSelector)->SelectedIndex(), 9);
    CLanguageInfo::GetInstance()->language = 1;
}

TEST(MagPanel, RememberedValuesComeBackAsTheOperatorLeftThem) {
    CMagPanelRig p(9);
    // A negative speed or minutes value leaves its field empty. Heat mode 2 shows as index 1, one
    // below the stored value.
    p.remembered.IniSetSpeed = -5;  // any negative value is "no value"
    p.remembered.IniTemCtrlMode = 2;
    p.remembered.IniSetTimeHour = 1;
    p.remembered.IniSetTimeMin = -1;
    p.Open();
    EXPECT_EQ(p.Field(Panel::kSpeedField), QString());
    EXPECT_EQ(p.Find<CMyCb>(Panel::kHeatModeSelector)->SelectedIndex(), 1);
    EXPECT_EQ(p.Field(Panel::kHoursField), QStringLiteral("1"));
    EXPECT_EQ(p.Field(Panel::kMinutesField), QString());
    p.Type(Panel::kTempField, QStringLiteral("37.6"));
    p.Type(Panel::kSpeedField, QStringLiteral("650"));
    // Destroying the panel is what writes the remembered values: typed values are stored, and
    // minutes keep -1.
    p.panel.reset();

    const CRememberedSettings stored = ReadSettings(p.dir.Dir());
    EXPECT_EQ(stored.IniSetSpeed, 650);
    EXPECT_FLOAT_EQ(stored.IniSetTem, 37.6f);
    EXPECT_EQ(stored.IniTemCtrlMode, 2);
    EXPECT_EQ(stored.IniSetTimeMin, -1);
    p.remembered = stored;
    p.Open();
    EXPECT_EQ(p.Field(Panel::kTempField), QStringLiteral("37.6"));
}

// Tab, as pressed, goes through every control in reading order and round again.
TEST(MagPanel, TabMovesThroughTheControlsInReadingOrder) {
    CMagPanelRig p(9);
    p.Open();
    // The port selector (2271) waits while the stirrer is connected; Disconnect (2272) not;
    // Forget (2274) is not shown then. The name field (2273) comes first.
    const std::vector<int> expected = {2259, 2272, 2300, 2240, 2301, 2258, 2241, 2302,
                                       2303, 2242, 2252, 0,    2254, 2255, 2256, 2257,
                                       2243, 2253, 2261, 2262, 2263, 2264, 2273, 2259};
    // Starts at the model selector, 2259, and presses Tab expected.size() - 1 times; ending back
    // on 2259 shows the order wraps round.
    EXPECT_EQ(p.TabOrderFrom(Panel::kModelSelector, expected.size() - 1), expected)
        << "0 is the step list";
}

TEST(MagPanel, EveryControlTellsAssistiveTechnologyWhatItIs) {
    CMagPanelRig p(9);
    p.Open();
    // Only visible direct children are checked, so controls hidden in this state, such as Forget
    // while connected, are skipped.
    for (QWidget* child : p.panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible()) continue;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(child);
        ASSERT_NE(node, nullptr);
        EXPECT_FALSE(node->text(QAccessible::Name).isEmpty())
            << "window id " << WindowId(child) << " " << child->metaObject()->className();
    }
}

}  // namespace
}  // namespace quorvel::test
