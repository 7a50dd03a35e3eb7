/*
 * Drives the overhead stirrer panel through COhsPanelRig on simulated stirrers: each manual
 * function starting and stopping, how the chosen model shapes the level list and the step list's
 * columns, the checks made before a start or a save, and a program loaded from a file, run,
 * stopped and exported. Every test builds its own rig, opens the panel, acts through clicks,
 * typing and selections, and then polls with WaitFor until the simulator's state or a label
 * changes before asserting. Messages are read through the tips recorder and the codes the owner
 * receives. File dialogs are answered by setting files.answer, and question boxes by tips.answer,
 * before the click that opens them. The language is process-wide, so a test that switches it sets
 * it back to 1.
 */
#include <QAccessible>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>

#include "charts/gene_crv.h"
#include "device/ohs_commands.h"
#include "engine/experiment/ohs_exp.h"
#include "engine/workers/worker_messages.h"
#include "panels/ohs_panel_rig.h"
#include "widgets/lang_text.h"
#include "widgets/my_drop_ed.h"

namespace quorvel::test {
namespace {

using Panel = COverheadCtrlDlg;

constexpr int kSpeedRun = Panel::kSpeedRun;
// The panel's second run button drives the auxiliary reading, so it is named for that here.
constexpr int kAuxRun = Panel::kSecondRun;
constexpr int kTimerRun = Panel::kTimerRun;
constexpr int kRecordRun = Panel::kRecordRun;
constexpr int kProgramRun = Panel::kProgramRun;

// Dereferences without a check, so the panel must show its level selector.
CMyCb& Levels(const COhsPanelRig& p) {
    return *p.Find<CMyCb>(Panel::kLevelSelector);
}

// Used to compare code counts before and after a stop that must send no new commands.
int CountOf(const std::vector<uint8_t>& codes, uint8_t code) {
    return static_cast<int>(std::count(codes.begin(), codes.end(), code));
}

// ---- Each manual function on a three-level, a two-level and a B-set model.

class OhsPanelModels : public ::testing::TestWithParam<int> {};

TEST_P(OhsPanelModels, EachManualFunctionStartsReportsAndStops) {
    COhsPanelRig p(GetParam());
    p.Open();
    const COhSExp& exp = p.rig.exp;
    // Models 3 and 5 offer levels and the B-set model does not, so the level checks below run only
    // when either flag is set.
    const bool levels = exp.hasLevel3 || exp.hasLevel2;

    if (levels) Levels(p).SelectItem(1);
    p.Type(Panel::kSpeedField, QStringLiteral("300"));
    p.Click(kSpeedRun);
    ASSERT_TRUE(p.WaitFor([&] { return p.Instrument().stirOn && p.Label(2248) != Text(14); }))
        << p.LastBox().toStdString();
    EXPECT_EQ(p.Instrument().setSpeed, 300);
    if (levels) {
        EXPECT_EQ(p.Instrument().level, 2);
    }
    EXPECT_FALSE(p.Enabled(kProgramRun));
    EXPECT_FALSE(p.Enabled(Panel::kModelSelector));
    EXPECT_FALSE(p.Enabled(Panel::kSpeedField));
    p.Click(kSpeedRun);
    EXPECT_FALSE(p.Instrument().stirOn);
    EXPECT_EQ(p.Label(2248), Text(14));
    EXPECT_TRUE(p.Enabled(Panel::kModelSelector));

    // The auxiliary button is enabled exactly when the model has an auxiliary reading.
    EXPECT_EQ(p.Enabled(kAuxRun), exp.hasAux != 0);
    if (exp.hasAux) {
        p.Click(kAuxRun);
        ASSERT_TRUE(p.WaitFor([&] { return p.Label(2249) != Text(14); }));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(p.Find(kAuxRun))->text(QAccessible::Name),
                  Text(171));
        p.Click(kAuxRun);
        EXPECT_EQ(p.Mode(kAuxRun), 1);
        EXPECT_EQ(p.Label(2249), Text(14));
    }

    // The timer's stop only ends its worker: the instrument keeps counting down.
    p.Type(Panel::kHoursField, QString());
    p.Type(Panel::kMinutesField, QStringLiteral("5"));
    p.Click(kTimerRun);
    ASSERT_TRUE(p.WaitFor([&] { return p.Label(2251) != Text(14); }, 12000));
    EXPECT_EQ(p.Instrument().setTime, 5);
    // The codes are taken around the stop so that the loop can show that none of the time, switch
    // or speed commands was sent by it.
    const std::vector<uint8_t> before = p.rig.Codes();
    p.Click(kTimerRun);
    const std::vector<uint8_t> after = p.rig.Codes();
    for (const uint8_t code : {OHS_C_SET_TIME, OHS_B_SET_TIME, OHS_C_STIR_SWITCH, OHS_B_SET_SPEED})
        EXPECT_EQ(CountOf(after, code), CountOf(before, code)) << int{code};
    // The instrument still has time left, so its countdown went on after the worker stopped.
    EXPECT_GT(p.Instrument().remaining, 0.0);
    EXPECT_EQ(p.Label(2250), Text(14));
    EXPECT_EQ(p.Label(2251), Text(14));
    EXPECT_EQ(p.Mode(kTimerRun), 1);

    p.Click(kRecordRun);
    // Two samples in TimeLog mean the recording has drawn at least one point pair on the auxiliary
    // chart.
    ASSERT_TRUE(p.WaitFor([&] { return exp.TimeLog.size() >= 2; }));
    EXPECT_EQ(p.panel->SecondView().LineCount(), 1);
    p.Click(kRecordRun);
    EXPECT_EQ(p.Mode(kRecordRun), 1);
    EXPECT_TRUE(p.tips.shown.empty()) << p.LastBox().toStdString();
    // The first four codes the owner received must be 7, 8, 9 and 10 in that order, and the last
    // one 28.
    const std::vector<int> speedCodes(p.owner.codes.begin(), p.owner.codes.begin() + 4);
    EXPECT_EQ(speedCodes, (std::vector<int>{7, 8, 9, 10}));
    EXPECT_EQ(p.owner.codes.back(), 28);
}

// 3 has three levels, 5 has two, and 0 is the B-set model with none.
INSTANTIATE_TEST_SUITE_P(Models, OhsPanelModels, ::testing::Values(3, 5, 0));

// One worker left to end by itself: which button starts it, the minutes typed, an optional fault,
// and the expected tip form, text id and last owner code.
struct CEndCase {
    const char* name;
    int button;
    QString minutes;
    uint8_t faultCode;  // 0: no fault
    int form;
    int text;
    int code;
};

TEST(OhsPanel, AWorkerThatEndsByItselfSaysHowWithItsOwnTexts) {
    // A timer of 0 minutes runs out at once; a bad checksum on the auxiliary read ends that worker
    // with form 3 and text 199.
    const std::vector<CEndCase> cases = {
        {"timer ran out", kTimerRun, "0", 0, 1, 192, 23},
        {"reading lost", kAuxRun, "", OHS_C_READ_AUX, 3, 199, 17},
    };
    for (const CEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        COhsPanelRig p(3);
        p.Open();
        if (c.faultCode != 0)
            p.rig.device.Faults().Add(c.faultCode, {sim::FaultKind::kBadChecksum, 0, -1});
        p.Type(Panel::kMinutesField, c.minutes);
        p.Click(c.button);
        // Waits up to 30 s, because the worker must give up on its retries before it ends.
        ASSERT_TRUE(p.WaitFor([&] { return !p.tips.shown.empty(); }, 30000));
        EXPECT_EQ(p.tips.shown.back().form, c.form);
        EXPECT_EQ(p.LastBox(), Text(c.text));
        EXPECT_EQ(p.owner.codes.back(), c.code);
        EXPECT_EQ(p.Mode(c.button), 1);
    }
}

// ---- What the model decides.

struct CModelCase {
    int model;
    // The ids of the level texts the model offers, in the order of the selector's items.
    std::vector<int> levelTexts;
    QString speedHeader;
};

TEST(OhsPanel, TheModelDecidesLevelsHeaderAndWhatCanBeEdited) {
    CLanguageInfo::GetInstance()->language = 1;
    const std::vector<CModelCase> cases = {
        {3, {186, 187, 188}, Format(32, {50, 2200})},
        {5, {189, 190}, Text(193)},
        {0, {}, Format(32, {50, 2200})},
    };
    // Starts at model 4, which no case uses, so the first switch is already a real change.
    COhsPanelRig p(4);
    p.Open();
    for (const CModelCase& c : cases) {
        SCOPED_TRACE(c.model);
        p.ChooseModel(c.model);
        EXPECT_EQ(p.rig.exp.modelIndex, c.model);
        QStringList expected;
        for (const int id : c.levelTexts)
            expected << Text(id);
        EXPECT_EQ(Levels(p).Items(), expected);
        EXPECT_EQ(p.Enabled(Panel::kLevelSelector), !expected.isEmpty());
        EXPECT_EQ(p.List().Model().Column(2)->Header, c.speedHeader);
        // The step list's level column is locked only when the model offers no levels, and its
        // choices are the same texts as the selector's.
        EXPECT_EQ(p.List().Model().Column(3)->Locked, expected.isEmpty());
        EXPECT_EQ(p.List().Model().Column(3)->Kind.Items, expected);
        EXPECT_EQ(p.Enabled(kAuxRun), c.model != 0);
    }
}

TEST(OhsPanel, ALevelStillOfferedAfterAModelChangeStaysChosen) {
    COhsPanelRig p(3);
    p.Open();
    Levels(p).SelectItem(2);
    p.ChooseModel(4);
    // Index 2 stays chosen through model 4, which offers a third level, and is cleared at model 5,
    // which offers only two.
    EXPECT_EQ(Levels(p).SelectedIndex(), 2);
    p.ChooseModel(5);
    EXPECT_EQ(Levels(p).SelectedIndex(), -1) << "Level 3 is not a text model 5 offers";
}

// ---- The checks before a start, and the program list check.

struct CCheckCase {
    const char* name;
    int model;
    // -1 selects nothing.
    int level;  // item chosen, -1 none
    QString speed;
    QString expected;
};

TEST(OhsPanel, ARefusedSpeedStartShowsItsMessageAndStartsNothing) {
    CLanguageInfo::GetInstance()->language = 1;
    const QString end = Text(59);
    // Several problems are joined with text 58, and every message ends with text 59; a B-set speed
    // of 40 is below its bound of 50, although no level is needed.
    const std::vector<CCheckCase> cases = {
        {"no level chosen", 3, -1, "300", Text(191) + end},
        {"no level and no speed", 5, -1, "", Text(191) + Text(58) + Text(64) + end},
        {"too fast", 5, 1, "2100", Format(65, {10, 2000}) + end},
        {"B-set needs no level", 0, -1, "40", Format(65, {50, 2200}) + end},
    };
    for (const CCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        COhsPanelRig p(c.model);
        p.Open();
        Levels(p).SelectItem(c.level);
        p.Type(Panel::kSpeedField, c.speed);
        p.Click(kSpeedRun);
        ASSERT_FALSE(p.tips.shown.empty());
        EXPECT_EQ(p.tips.shown.back().form, 3);
        EXPECT_EQ(p.LastBox(), c.expected);
        // A refused start sends nothing to the owner and leaves the motor off.
        EXPECT_TRUE(p.owner.codes.empty());
        EXPECT_FALSE(p.Instrument().stirOn);
    }
}

struct CRowCase {
    const char* name;
    int model;
    QStringList cells;
    QString expected;  // empty: the check passes and the save dialog opens
};

TEST(OhsPanel, TheProgramListCheckRunsBeforeSaving) {
    CLanguageInfo::GetInstance()->language = 1;
    // Cells are step number, run time, speed and level text; the two ranges of model 5 bound its
    // speed to 50 to 2000 and 10 to 400, and the B-set model accepts any level text.
    const std::vector<CRowCase> cases = {
        {"high range too fast", 5, {"1", "10", "2100", Text(190)}, Format(195, {50, 2000})},
        {"low range too fast", 5, {"1", "10", "500", Text(189)}, Format(194, {10, 400})},
        {"low range in range", 5, {"1", "10", "300", Text(189)}, ""},
        {"no level", 3, {"1", "10", "300", ""}, Text(191)},
        {"a level of another model", 3, {"1", "10", "300", Text(189)}, Format(172, {1, 3})},
        {"B-set ignores the level", 0, {"1", "10", "300", "Level 9"}, ""},
        {"no run time", 3, {"1", "", "300", Text(186)}, Text(145)},
        {"run time beyond the bound",
         3,
         {"1", "6000", "300", Text(186)},
         Format(146, {0.0, 5999.0})},
        {"no speed", 3, {"1", "10", "", Text(186)}, Text(145)},
        {"speed beyond the model", 3, {"1", "10", "2300", Text(186)}, Format(147, {50, 2200})},
    };
    for (const CRowCase& c : cases) {
        SCOPED_TRACE(c.name);
        COhsPanelRig p(c.model);
        p.Open();
        p.Click(Panel::kAddRow);
        // A new row gets its step number, 1 here, and an empty run time.
        ASSERT_EQ(p.List().RowCount(), 1);
        EXPECT_EQ(p.List().GetCellText(0, 0), QStringLiteral("1"));
        EXPECT_EQ(p.List().GetCellText(0, 1), QString());
        p.FillRow(0, c.cells);
        p.Click(Panel::kSaveProgram);
        // An empty expected text means the check passed and the save dialog opened with this
        // filter.
        p.ExpectSaveOutcome(c.expected, QStringLiteral("Experiment File(*.proc_os)|*.proc_os||"));
    }
}

// ---- A program from a file, run and stopped.

TEST(OhsPanel, AProgramFromAFileRunsIsStoppedAndItsDataExport) {
    COhsPanelRig p(3);
    p.Open();
    const std::string path = p.dir.Dir() + "two.proc_os";
    COhSStepMng file;
    // Steps are run time, speed and level, so level 3 shows as text 188, the third level text of
    // model 3.
    file.AppendStep({600, 400, 3});
    file.AppendStep({600, 800, 1});
    ASSERT_EQ(file.SaveProgram(path), 0);
    p.files.answer = QString::fromStdString(path);
    p.Click(Panel::kOpenProgram);
    // The open dialog's filter text differs from the save dialog's.
    EXPECT_EQ(p.files.requests.back().filter,
              QStringLiteral("Original data file(*.proc_os)|*.proc_os||"));
    ASSERT_EQ(p.List().RowCount(), 2);
    EXPECT_EQ(p.List().GetCellText(0, 3), Text(188));
    EXPECT_EQ(p.List().GetCellText(1, 2), QStringLiteral("800"));

    p.Click(kProgramRun);
    ASSERT_TRUE(p.WaitFor([&] { return p.Instrument().stirOn; })) << p.LastBox().toStdString();
    // The run starts with the first step's values: speed 400 at level 3.
    EXPECT_EQ(p.Instrument().setSpeed, 400);
    EXPECT_EQ(p.Instrument().level, 3);
    for (const int id : {kSpeedRun, kAuxRun, kTimerRun, kRecordRun, int{Panel::kAddRow},
                         int{Panel::kDeleteRows}, int{Panel::kOpenProgram}}) {
        EXPECT_FALSE(p.Enabled(id)) << id;
    }
    ASSERT_TRUE(p.WaitFor([&] { return p.rig.exp.TimeLog.size() >= 2; }));
    EXPECT_GE(p.panel->SecondView().Line(0)->Points.Count(), 2u);

    // Saving during the run writes the rows, never the running program.
    p.FillRow(1, {"2", "600", "900", Text(186)});
    p.files.answer = QString::fromStdString(p.dir.Dir() + "edited.proc_os");
    p.Click(Panel::kSaveProgram);
    ASSERT_TRUE(QFile::exists(p.files.answer));
    EXPECT_EQ(p.rig.exp.StepList().At(1)->SetSpeed, 800);

    // Answer 2 leaves the program running after question 165; answer 6 below stops it, shows text
    // 97 and sends the owner code 34.
    p.tips.answer = 2;
    p.Click(kProgramRun);
    EXPECT_EQ(p.LastBox(), Text(165));
    EXPECT_EQ(p.Mode(kProgramRun), 2);
    EXPECT_TRUE(p.Instrument().stirOn);

    p.tips.answer = 6;
    p.Click(kProgramRun);
    EXPECT_FALSE(p.Instrument().stirOn);
    EXPECT_EQ(p.LastBox(), Text(97));
    EXPECT_EQ(p.owner.codes.back(), 34);

    const std::string csv = p.dir.Dir() + "run.csv";
    p.files.answer = QString::fromStdString(csv);
    p.Click(Panel::kExport);
    // The export holds more than 20 bytes, so it contains more than a header.
    EXPECT_GT(std::filesystem::file_size(csv), 20u);
}

TEST(OhsPanel, AProgramStopWhoseMotorStaysOnSaysSo) {
    COhsPanelRig p(3);
    p.Open();
    p.Click(Panel::kAddRow);
    p.FillRow(0, {"1", "600", "400", Text(186)});
    p.Click(kProgramRun);
    ASSERT_TRUE(p.WaitFor([&] { return p.Instrument().stirOn; }));
    // The fault is added after the start, so only the stop's switch command fails; text 98 is
    // shown and the button stays in mode 2.
    p.rig.device.Faults().Add(OHS_C_STIR_SWITCH, {sim::FaultKind::kBadChecksum, 0, -1});
    p.tips.answer = 6;
    p.Click(kProgramRun);
    EXPECT_EQ(p.tips.shown.back().form, 3);
    EXPECT_EQ(p.LastBox(), Text(98));
    EXPECT_EQ(p.Mode(kProgramRun), 2);
}

// ---- Fault: a model change keeps each row's own level.

TEST(OhsPanel, AModelChangeRenamesEachRowsOwnLevel) {
    COhsPanelRig p(3);
    p.Open();
    const std::string path = p.dir.Dir() + "levels.proc_os";
    COhSStepMng file;
    // Loaded rows show levels 1 and 3, so texts 186 and 188, before row 0 is edited to 187.
    file.AppendStep({10, 300, 1});
    file.AppendStep({10, 300, 3});
    ASSERT_EQ(file.SaveProgram(path), 0);
    p.files.answer = QString::fromStdString(path);
    p.Click(Panel::kOpenProgram);
    // The operator edits the first row and adds a third the stored program never had.
    p.List().SetCellText(Text(187), 0, 3);
    p.Click(Panel::kAddRow);
    p.FillRow(2, {"3", "10", "300", Text(186)});

    const auto levelColumn = [&] {
        QStringList texts;
        for (int r = 0; r < p.List().RowCount(); ++r)
            texts << p.List().GetCellText(r, 3);
        return texts;
    };
    // Each row keeps its level's position: 187 becomes model 5's 190 and 186 becomes 189, and 188,
    // which has no second-model match, is left empty. Back at model 4 the empty cell stays empty.
    p.ChooseModel(5);
    EXPECT_EQ(levelColumn(), (QStringList{Text(190), QString(), Text(189)}));
    p.ChooseModel(4);
    EXPECT_EQ(levelColumn(), (QStringList{Text(187), QString(), Text(186)}));
    CLanguageInfo::GetInstance()->language = 0;
    p.panel->RefreshTexts();
    EXPECT_EQ(levelColumn(), (QStringList{Text(187), QString(), Text(186)}));
    CLanguageInfo::GetInstance()->language = 1;
    // The B-set model offers no levels, so every level cell is cleared.
    p.ChooseModel(0);
    EXPECT_EQ(levelColumn(), (QStringList{QString(), QString(), QString()}));
}

// ---- Samples, language, settings and assistive technology.

TEST(OhsPanel, ASampleDrawsTheReadingAndRecordsItsStateByte) {
    COhsPanelRig p(3);
    p.Open();
    p.controller.WorkerInbox().Post(WM_RECORD_DATA, (300u << 16) | 400u, (7 << 16) | 365);
    QCoreApplication::sendPostedEvents();
    CGeneCrv& speed = p.panel->SpeedView();
    CGeneCrv& aux = p.panel->SecondView();
    EXPECT_EQ(speed.Line(0)->Points.Y(0), 300);
    EXPECT_EQ(speed.Line(1)->Points.Y(0), 400);
    ASSERT_EQ(aux.LineCount(), 1);
    EXPECT_DOUBLE_EQ(aux.Line(0)->Points.Y(0), 36.5);
    ASSERT_EQ(p.rig.exp.Ch2SetLog.size(), 1u);
    EXPECT_EQ(p.rig.exp.Ch2SetLog[0], 7);
    EXPECT_FLOAT_EQ(p.rig.exp.Ch2ActLog[0], 36.5f);

    // The reading 123 is shown with one decimal as 12.3.
    p.controller.WorkerInbox().Post(WM_TEMP_DATA, 9, 123);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(p.Label(2249), QStringLiteral("12.3"));

    // The one shown check of the auxiliary chart hides and shows its reading.
    EXPECT_FALSE(p.Find(Panel::kSecondLine0)->isVisible());
    p.Click(Panel::kSecondLine1);
    EXPECT_FALSE(aux.Line(0)->Visible);
    p.Click(Panel::kSecondLine1);
    EXPECT_TRUE(aux.Line(0)->Visible);
}

// The overhead panel shows a lost instrument the same way: both read-outs of its recording
// while the worker retries, what they showed once it is back; the recording goes on.
TEST(OhsPanel, ARecordingThatLosesItsInstrumentSaysSoUntilItIsBack) {
    COhsPanelRig p(3);
    p.Open();
    p.Click(kRecordRun);
    ASSERT_TRUE(p.WaitFor([&] { return p.rig.exp.TimeLog.size() >= 2; }));
    const QString before = p.Label(Panel::kSecondReadout);
    // Vanishes for 8 s; both read-outs show text 230 within 10 s and show their earlier text again
    // within 20 s.
    p.rig.device.Vanish(8000);  // longer than the channel's own recovery
    ASSERT_TRUE(p.WaitFor([&] { return p.Label(Panel::kSecondReadout) == Text(230); }, 10000));
    EXPECT_EQ(p.Label(Panel::kSpeedReadout), Text(230));
    ASSERT_TRUE(p.WaitFor([&] { return p.Label(Panel::kSecondReadout) != Text(230); }, 20000));
    EXPECT_EQ(p.Label(Panel::kSecondReadout), before);
    EXPECT_EQ(p.Mode(kRecordRun), 2);
    EXPECT_TRUE(p.tips.shown.empty()) << p.LastBox().toStdString();
    p.Click(kRecordRun);
}

TEST(OhsPanel, ALanguageSwitchKeepsTheChosenLevel) {
    COhsPanelRig p(3);
    p.Open();
    Levels(p).SelectItem(1);
    CLanguageInfo::GetInstance()->language = 0;
    p.panel->RefreshTexts();
    EXPECT_EQ(Levels(p).SelectedIndex(), 1);
    EXPECT_EQ(Levels(p).FieldText(), Text(187));
    // After the switch, model item 5 reads text 127, and model 3 is still item 3.
    EXPECT_EQ(p.Find<CMyCb>(Panel::kModelSelector)->Items()[5], Text(127));
    EXPECT_EQ(p.Find<CMyCb>(Panel::kModelSelector)->SelectedIndex(), 3);
    CLanguageInfo::GetInstance()->language = 1;
}

TEST(OhsPanel, NothingIsRememberedAndTheSettingsFileIsLeftAlone) {
    const QString settings = QCoreApplication::applicationDirPath() + "/SoftParameter.ini";
    const bool existed = QFile::exists(settings);
    const QDateTime stamp = QFileInfo(settings).lastModified();
    {
        COhsPanelRig p(3);
        // An unset model becomes 4 when the panel opens.
        p.rig.exp.modelIndex = -1;
        p.Open();
        EXPECT_EQ(p.rig.exp.modelIndex, 4);
        for (const int id :
             {int{Panel::kSpeedField}, int{Panel::kHoursField}, int{Panel::kMinutesField}})
            EXPECT_EQ(p.Field(id), QString()) << id;
        // Typing a speed and then destroying the rig must neither create the settings file nor
        // touch its time stamp.
        p.Type(Panel::kSpeedField, QStringLiteral("650"));
    }
    EXPECT_EQ(QFile::exists(settings), existed);
    EXPECT_EQ(QFileInfo(settings).lastModified(), stamp);
}

TEST(OhsPanel, TabMovesThroughTheControlsInReadingOrder) {
    COhsPanelRig p(3);
    p.Open();
    // Connected: the port selector is locked, and Tab passes it by, as Forget, not shown
    // then; the reading's chart has one line, so one check of its two is shown. The name
    // field (2273) comes first.
    const std::vector<int> expected = {2259, 2272, 2300, 2267, 2240, 2241, 2301, 2302,
                                       2242, 2252, 0,    2254, 2255, 2256, 2257, 2243,
                                       2253, 2261, 2262, 2264, 2273, 2259};
    // The expected order starts and ends at 2259, so size minus one steps come back to the start.
    EXPECT_EQ(p.TabOrderFrom(Panel::kModelSelector, expected.size() - 1), expected)
        << "0 is the step list";
}

TEST(OhsPanel, EveryControlTellsAssistiveTechnologyWhatItIs) {
    COhsPanelRig p(3);
    p.Open();
    // Only the panel's direct children that are shown are checked.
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
