/*
 * Tests what start-up does before and around the main window: a second copy is refused through the
 * instance lock with a platform message, scale, font and texts are ready before the window runs,
 * the install check reports what a copy lacks, and the settings' retry time reaches both
 * experiments. The connection tests drive simulated instruments through ConnectAtStartup and
 * ConnectInstruments and check which ports are connected, offered or left, and which boxes are
 * shown. The last tests cover the notice about runs left unfinished. No box is ever shown on
 * screen: each fixture puts a recording presenter in place in SetUp and restores the previous one
 * in TearDown.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QGuiApplication>
#include <QScreen>

#include "app/install_check.h"
#include "app/platform_message.h"
#include "app/quorvel_app.h"
#include "app/startup_connection.h"
#include "app/unfinished_runs_notice.h"
#include "device/mag_commands.h"
#include "engine/experiment/mag_exp.h"
#include "engine/experiment/ohs_exp.h"
#include "language/language_info.h"
#include "mag_sim_model.h"
#include "ohs_sim_model.h"
#include "platform/file_places.h"
#include "platform/lang_set.h"
#include "platform/program_dir.h"
#include "sim_device.h"
#include "support/recording_presenters.h"
#include "support/sim_rig.h"
#include "support/temp_dir.h"
#include "widgets/lang_text.h"
#include "widgets/my_tip_dlg.h"
#include "widgets/ui_scale.h"

namespace quorvel {
namespace {

// Records each platform information message as a caption and text pair, in the order shown, in
// place of a box.
class CRecordingPlatformMessages : public CPlatformMessagePresenter {
public:
    void ShowInformation(const QString& caption, const QString& text) override {
        shown.push_back({caption, text});
    }
    std::vector<std::pair<QString, QString>> shown;
};

// Each test gets its own lock folder and language choice; the recorded messages instead
// of boxes. The tests share the program folder's language.set, so they run one at a time.
class AppStartup : public ::testing::Test {
protected:
    void SetUp() override {
        // The runtime folder points at the test's own temporary directory, so a lock left by
        // another test cannot refuse this test's first copy.
        setenv("XDG_RUNTIME_DIR", runtime_.Dir().c_str(), 1);
        // The presenter it replaces is kept so that TearDown can put it back.
        previous_ = SetPlatformMessagePresenter(&messages_);
    }
    void TearDown() override { SetPlatformMessagePresenter(previous_); }
    // An ASSERT inside a helper only leaves the helper; the test goes on, so a failed write shows
    // as this failure followed by the test's own.
    void ChooseLanguage(int32_t choice) {
        ASSERT_EQ(WriteLangSet(FilePlaces().configDir, choice), 0);
    }

    test::CTempDir runtime_;
    CRecordingPlatformMessages messages_;
    CPlatformMessagePresenter* previous_ = nullptr;
};

TEST_F(AppStartup, ASecondCopyIsRefusedAndTheFirstRunsOn) {
    // Runs the whole check once per language: choice 1 must give the first text and choice 0 the
    // second.
    for (const auto& [choice, text] :
         {std::pair<int32_t, QString>{1, "The software has been opened!"},
          std::pair<int32_t, QString>{0, "软件已经打开！"}}) {
        ChooseLanguage(choice);
        messages_.shown.clear();
        CQuorvelApp first;
        bool secondRanItsWindow = false;
        int secondStartupOk = -1;
        // The second copy starts from inside the first one's window callback, so it starts while
        // the first holds the instance lock.
        first.runMainWindow = [&](CQuorvelApp& running) {
            EXPECT_TRUE(running.InstanceMutex.IsHeld());
            CQuorvelApp second;
            second.runMainWindow = [&](CQuorvelApp&) { secondRanItsWindow = true; };
            // InitInstance returns 0 for both copies; only StartupOk tells them apart, 0 for the
            // refused copy here and 1 for a normal start in the next test.
            EXPECT_EQ(second.InitInstance(), 0);
            secondStartupOk = second.StartupOk;
        };
        EXPECT_EQ(first.InitInstance(), 0);
        EXPECT_FALSE(secondRanItsWindow);
        EXPECT_EQ(secondStartupOk, 0);
        // Exactly one message, the refusal, under the program's fixed caption; the first copy adds
        // none.
        ASSERT_EQ(messages_.shown.size(), 1u);
        EXPECT_EQ(messages_.shown[0].first, "Kestrune");
        EXPECT_EQ(messages_.shown[0].second, text);
        // ExitInstance releases the lock, which lets the next language's first copy take it again.
        first.ExitInstance();
        EXPECT_FALSE(first.InstanceMutex.IsHeld());
    }
}

TEST_F(AppStartup, StartUpPreparesLayoutFontsAndTextsBeforeTheMainWindow) {
    ChooseLanguage(0);
    CQuorvelApp app;
    int windows = 0;
    // The checks run inside the callback because the scale, font and texts must already be set
    // when the main window would start.
    app.runMainWindow = [&](CQuorvelApp& running) {
        ++windows;
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The factor is the screen width over the design width: a 960-pixel-wide screen would give
        // 0.5.
        EXPECT_DOUBLE_EQ(g_ScaleX, screen.width() / 1920.0);
        EXPECT_DOUBLE_EQ(g_ScaleXY, 0.5 * g_ScaleX + 0.5 * g_ScaleY);
        // The Chinese choice made above selects the Chinese font face.
        EXPECT_EQ(g_FontFace, QStringLiteral("黑体"));
        EXPECT_TRUE(running.LangInfo->IsChinese());
        EXPECT_FALSE(LangText(63).isEmpty());
        EXPECT_EQ(running.ProgDir, ProgramDir());
        EXPECT_EQ(running.Places.logDir, FilePlaces().logDir);
    };
    EXPECT_EQ(app.InitInstance(), 0);
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(app.StartupOk, 1);
    EXPECT_TRUE(messages_.shown.empty());
    app.ExitInstance();
    // Puts English back in the shared language file for the tests that follow.
    ChooseLanguage(1);
}

TEST(InstallCheck, NamesWhatACopyLacks) {
    // The tree holds a single regular file; the data folder has neither the text table nor the
    // pictures.
    test::CTempDir tree;
    tree.Write("file", "x");
    CFilePlaces places;
    places.dataDir = tree.Dir();  // no text table, no pictures
    // The configuration folder does not exist but can be made, while the log folder would lie
    // below a regular file and cannot.
    places.configDir = tree.File("config/quorvel/");
    places.logDir = tree.File("file/log/");
    char* text = nullptr;
    size_t size = 0;
    // open_memstream gives a FILE that writes into a growing buffer; text and size hold the report
    // after fclose, and the buffer is released with free.
    FILE* out = open_memstream(&text, &size);
    // The check returns 1 when anything is missing or not writable.
    EXPECT_EQ(CheckInstall(places, out), 1);
    std::fclose(out);
    const std::string report(text, size);
    std::free(text);
    EXPECT_NE(report.find("missing: the text table " + tree.File("language/language.csv")),
              std::string::npos);
    EXPECT_NE(report.find("missing: the picture " + tree.File("BkPic/Lumo-12.png")),
              std::string::npos);
    EXPECT_NE(report.find("not writable: " + places.logDir), std::string::npos);
    // A folder that can still be made is not reported: only the log folder under the file is.
    EXPECT_EQ(report.find("not writable: " + places.configDir), std::string::npos);
    EXPECT_EQ(report.find("all files found"), std::string::npos);
}

TEST_F(AppStartup, TheExperimentsAreBuiltWithTheApplication) {
    CQuorvelApp app;
    // Constructing the application alone builds both experiments and the remembered defaults, with
    // -1 for a set speed never stored.
    ASSERT_EQ(app.g_ExpList.Count(), 2);
    EXPECT_NE(app.g_ExpList.Magnetic(), nullptr);
    EXPECT_NE(app.g_ExpList.Overhead(), nullptr);
    EXPECT_EQ(app.Remembered.IniSetSpeed, -1);
    EXPECT_FALSE(app.InstanceMutex.IsHeld()) << "nothing is touched before start-up";
}

// The retry time of both instruments' runs comes from the station's section of the
// settings file in the configuration folder.
TEST_F(AppStartup, BothExperimentsRetryALostInstrumentForTheConfiguredTime) {
    ChooseLanguage(1);
    // The real settings file of the configuration folder is used, so its content is read first and
    // written back at the end.
    const std::string ini = FilePlaces().configDir + "SoftParameter.ini";
    const std::string kept = test::ReadWholeFile(ini);
    // The section is appended to whatever the file already held.
    std::ofstream(ini, std::ios::trunc) << kept << "\n[Station]\nLinkGraceSeconds=7\n";
    CQuorvelApp app;
    int seen = -1;
    app.runMainWindow = [&](CQuorvelApp& running) {
        // Seven seconds in the file arrive as 7000 milliseconds in each experiment.
        seen = running.g_ExpList.Magnetic()->linkGraceMs.load();
        EXPECT_EQ(running.g_ExpList.Overhead()->linkGraceMs.load(), 7000);
    };
    app.InitInstance();
    app.ExitInstance();
    // When nothing could be read, the file is removed instead of left with the test's section.
    if (kept.empty()) {
        std::remove(ini.c_str());
    } else {
        std::ofstream(ini, std::ios::trunc) << kept;
    }
    // Checked only after the file is restored, so a failure here leaves the file as it was; seen
    // stays -1 when the window callback never ran.
    EXPECT_EQ(seen, 7000);
}

// What the operator hears about the connection when the main window opens.
class StartupConnection : public ::testing::Test {
protected:
    // Puts the recording tip presenter in place so every box the connection code shows is
    // captured.
    void SetUp() override { previous_ = SetTipPresenter(&tips_); }
    void TearDown() override { SetTipPresenter(previous_); }
    test::CRecordingTipPresenter tips_;
    CTipPresenter* previous_ = nullptr;
};

TEST_F(StartupConnection, NoAnsweringPortIsReportedAndTheWindowStillOpens) {
    CExpList list;
    FillExpList(&list);
    // The port list is replaced, so the scan finds nothing without touching the system's ports.
    list.Magnetic()->listPorts = [] { return std::vector<std::string>{}; };
    // Even with nothing connected ConnectAtStartup returns true, which lets the window open.
    EXPECT_TRUE(ConnectAtStartup(list));
    ASSERT_EQ(tips_.shown.size(), 1u);
    // The box is the two texts joined with nothing between them.
    EXPECT_EQ(tips_.shown[0].text, LangText(56) + LangText(59));
}

TEST_F(StartupConnection, RefusedAndBusyPortsAddWhatTheAdministratorCanDo) {
    // Each hint is text 58 followed by its advice, and the hints follow one another in the order
    // of the cases.
    const QString dialout = LangText(58) + LangText(240);
    const QString modemManager = LangText(58) + LangText(241);
    const struct {
        std::vector<CFrameComProc::CSkippedPort> skipped;
        bool modemManager;
        QString hints;
    } cases[] = {
        {{{"ttyUSB0", EACCES}, {"ttyUSB1", EBUSY}}, true, dialout + modemManager},
        {{{"ttyUSB1", EBUSY}}, false, ""},  // busy for another reason: nothing to advise
        {{{"ttyS4", ENOENT}}, true, ""},
        {{{"ttyACM0", EPERM}}, false, dialout},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SkippedPortHints(c.skipped, c.modemManager), c.hints);
    // The advice texts name the group and the device property the administrator would use.
    EXPECT_NE(LangText(240).indexOf("dialout"), -1);
    EXPECT_NE(LangText(241).indexOf("ID_MM_DEVICE_IGNORE"), -1);
}

TEST_F(StartupConnection, AnIdentifiedInstrumentNeedsNoMessage) {
    // A simulated magnetic stirrer reporting model 3; Start returns 0 once its port exists.
    sim::CSimDevice device(std::make_unique<sim::CMagSimModel>(3), {});
    ASSERT_EQ(device.Start(), 0);
    {
        CExpList list;
        FillExpList(&list);
        list.Magnetic()->listPorts = [&] { return std::vector<std::string>{device.PortPath()}; };
        EXPECT_TRUE(ConnectAtStartup(list));
        EXPECT_TRUE(tips_.shown.empty());
        // The model index comes from the instrument's own answer.
        EXPECT_EQ(list.Magnetic()->modelIndex, 3);
    }  // the port is free again

    // An answer whose identity can't be read is not taken for a magnetic stirrer: the port
    // is left for the operator to connect as what it is.
    device.Faults().Add(MAG_C_READ_IDENT, sim::CFault{sim::FaultKind::kBadChecksum, 0, -1});
    CExpList again;
    FillExpList(&again);
    again.Magnetic()->listPorts = [&] { return std::vector<std::string>{device.PortPath()}; };
    // The same device, now answering its identity with a bad checksum, goes through the scan
    // again.
    const CDiscovery found = ConnectInstruments(again, "");
    // No box text is chosen: the port is listed as unidentified instead, with the stirrer left
    // unconnected and no port name kept.
    EXPECT_EQ(found.textId, 0);
    EXPECT_EQ(found.unidentified, std::vector<std::string>{device.PortPath()});
    EXPECT_FALSE(again.Magnetic()->IsPortOpen());
    EXPECT_EQ(again.Magnetic()->portName, "") << "nothing to reconnect";
}

// Every magnetic stirrer that answers is connected, each with its own log; an overhead
// stirrer among them answers the handshake but is only offered.
TEST_F(StartupConnection, EveryMagneticStirrerThatAnswersIsConnected) {
    sim::CSimDevice first(std::make_unique<sim::CMagSimModel>(3), {});
    sim::CSimDevice overhead(std::make_unique<sim::COhsSimModel>(3), {});
    sim::CSimDevice second(std::make_unique<sim::CMagSimModel>(8), {});
    // The overhead simulator sits between the two magnetic ones in the port list.
    for (sim::CSimDevice* device : {&first, &overhead, &second})
        ASSERT_EQ(device->Start(), 0);
    test::CTempDir dir;
    CExpList list;
    FillExpList(&list);
    list.Magnetic()->logDir = dir.Dir() + "log/";
    const std::vector<std::string> ports{first.PortPath(), overhead.PortPath(), second.PortPath()};
    list.Magnetic()->listPorts = [&] { return ports; };
    const CDiscovery found = ConnectInstruments(list, "");
    EXPECT_EQ(found.textId, 0);
    EXPECT_EQ(found.unidentified, std::vector<std::string>{overhead.PortPath()});
    // Three entries: the default magnetic and overhead experiments, and the second magnetic
    // stirrer added at index 2.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Magnetic()->portName, first.PortPath());
    EXPECT_EQ(list.Magnetic()->modelIndex, 3);
    // The overhead stirrer answered the handshake but stays unconnected; it only appears among the
    // unidentified ports.
    EXPECT_FALSE(list.Overhead()->IsPortOpen());
    const auto* added = dynamic_cast<const CMagExp*>(list.At(2));
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->IsPortOpen());
    EXPECT_EQ(added->portName, second.PortPath());
    EXPECT_EQ(added->modelIndex, 8);
    // The added stirrer writes to the same log folder as the first.
    EXPECT_EQ(added->logDir, list.Magnetic()->logDir);
    int logs = 0;
    // Counts the files in the log folder whose names start with Proc-2_; exactly one must.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Dir() + "log"))
        logs += entry.path().filename().string().rfind("Proc-2_", 0) == 0 ? 1 : 0;
    EXPECT_EQ(logs, 1) << "the second stirrer's traffic log is its own";
}

// Remembered instruments come back before the scan, in their order, with their names; one
// that does not answer keeps its place and its port.
TEST_F(StartupConnection, RememberedInstrumentsAreReconnectedBeforeTheScan) {
    sim::CSimDevice plate(std::make_unique<sim::CMagSimModel>(8), {});
    sim::CSimDevice reactor(std::make_unique<sim::COhsSimModel>(3), {});
    ASSERT_EQ(plate.Start(), 0);
    ASSERT_EQ(reactor.Start(), 0);
    test::CTempDir dir;
    // The first magnetic section holds only a set speed and no port; the second names Plate B's
    // port; the overhead sections name a port that does not exist and the reactor's port.
    dir.Write("SoftParameter.ini",
              "[MagnetStir]\nMS_SetSpeed=400\n[MagnetStir2]\nMS_Port=" + plate.PortPath() +
                  "\nMS_Name=Plate B\n[OverheadStir2]\nOS_Port=" + dir.Dir() +
                  "gone\nOS_Model=5\n[OverheadStir3]\nOS_Port=" + reactor.PortPath() +
                  "\nOS_Model=3\nOS_Name=Reactor 2\n");
    CExpList list;
    FillExpList(&list);
    list.Magnetic()->logDir = dir.Dir() + "log/";
    list.Overhead()->logDir = dir.Dir() + "log/";
    // Listed for the scan too: a reconnected port is not probed again.
    list.Magnetic()->listPorts = [&] {
        return std::vector<std::string>{reactor.PortPath(), plate.PortPath()};
    };
    // With a settings folder given, the remembered sections are read and reconnected before the
    // scan.
    const CDiscovery found = ConnectInstruments(list, dir.Dir());
    EXPECT_EQ(found.textId, 0);
    EXPECT_TRUE(found.unidentified.empty());
    EXPECT_FALSE(list.Magnetic()->IsPortOpen());
    // Five entries: the two defaults, then Plate B, the missing overhead port and the reactor, in
    // the file's section order.
    ASSERT_EQ(list.Count(), 5);
    const auto& plateExp = dynamic_cast<const CMagExp&>(*list.At(2));
    EXPECT_TRUE(plateExp.IsPortOpen());
    EXPECT_EQ(plateExp.instrumentName, "Plate B");
    EXPECT_EQ(plateExp.modelIndex, 8);
    // The overhead whose port is gone keeps its place, its port name and model 5, unconnected.
    const auto& gone = dynamic_cast<const COhSExp&>(*list.At(3));
    EXPECT_FALSE(gone.IsPortOpen());
    EXPECT_EQ(gone.portName, dir.Dir() + "gone");
    EXPECT_EQ(gone.modelIndex, 5);
    const auto& reactorExp = dynamic_cast<const COhSExp&>(*list.At(4));
    EXPECT_TRUE(reactorExp.IsPortOpen());
    EXPECT_EQ(reactorExp.instrumentName, "Reactor 2");
    // The reactor received exactly one request, so the scan did not probe its port a second time.
    EXPECT_EQ(reactor.Transcript().RequestCodes(), std::vector<uint8_t>{0xA0});
}

TEST_F(StartupConnection, AnUnwritableLogFolderIsNamedAndTheWindowStaysShut) {
    sim::CSimDevice device(std::make_unique<sim::CMagSimModel>(3), {});
    ASSERT_EQ(device.Start(), 0);
    test::CTempDir dir;
    dir.Write("file", "x");  // no folder can be made below a file, not even by root
    CExpList list;
    FillExpList(&list);
    list.Magnetic()->listPorts = [&] { return std::vector<std::string>{device.PortPath()}; };
    // The log folder would have to be made below a regular file.
    list.Magnetic()->logDir = dir.File("file/log/");
    // False keeps the main window from opening; the box names the folder on a line below text 57.
    EXPECT_FALSE(ConnectAtStartup(list));
    ASSERT_EQ(tips_.shown.size(), 1u);
    EXPECT_EQ(tips_.shown[0].text,
              LangText(57) + "\n" + QString::fromStdString(dir.File("file/log/")));
}

// A run an earlier station left unfinished is told once, with its start, its samples and
// its path, and the box's button opens its folder.
TEST_F(StartupConnection, AnUnfinishedRunIsToldOnceWithAWayToItsFolder) {
    test::CTempDir runs;
    // The run's data file holds a header and two samples.
    runs.Write("Vexa_10_20261212_101500.csv",
               "header\n2026/12/12,10:15:00,1,2,3,4\n"
               "2026/12/12,10:15:01,1,2,3,4\n");
    // One run still marked running points at its data file; the other is completed and must not be
    // told.
    runs.Write("Vexa_10_20261212_101500.run", "state=running\nstarted=2026/12/12 10:15:00\ncsv=" +
                                                  runs.File("Vexa_10_20261212_101500.csv") + "\n");
    runs.Write("Vexa_10_20261211_090000.run", "state=completed\nstarted=2026/12/11 09:00:00\n");
    std::vector<std::string> opened;
    const auto open = [&](const std::string& folder) {
        opened.push_back(folder);
        return true;
    };
    // The recorder answers as if the box's own action button was pressed.
    tips_.answer = CMyTipDlg::kAction;
    // Returns 1 for the one unfinished run told.
    EXPECT_EQ(ShowUnfinishedRuns(runs.Dir(), open), 1);
    ASSERT_EQ(tips_.shown.size(), 1u);
    // The box formats text 233 with the start and the sample count, 2 for the two lines after the
    // header, and names the data file on the next line.
    EXPECT_EQ(tips_.shown[0].text,
              LangFormat(233, {std::string("2026/12/12 10:15:00"), 2}) + "\n" +
                  QString::fromStdString(runs.File("Vexa_10_20261212_101500.csv")));
    EXPECT_EQ(tips_.shown[0].action, LangText(234));
    // Pressing the action opens the runs folder itself, not the data file.
    EXPECT_EQ(opened, std::vector<std::string>{runs.Dir()});
    // A second call finds nothing to tell and shows no box, yet all three files remain.
    EXPECT_EQ(ShowUnfinishedRuns(runs.Dir(), open), 0) << "told once";
    EXPECT_EQ(tips_.shown.size(), 1u);
    EXPECT_EQ(runs.EntryCount(), 3u) << "nothing deleted";
}

// With several instruments the box says which one ran it: its name, else model and port.
TEST_F(StartupConnection, AnUnfinishedRunNamesItsInstrument) {
    test::CTempDir runs;
    const struct {
        const char* facts;
        const char* instrument;
    } cases[] = {
        {"instrument=Plate A\nmodel_name=Lumo-10\nport=/dev/ttyUSB0\n", "Plate A"},
        {"instrument=\nmodel_name=Lumo-10\nport=/dev/ttyUSB1\n", "Lumo-10 /dev/ttyUSB1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instrument);
        tips_.shown.clear();
        // Both files are written again in each case, and the second case still expects one run
        // told after the first case told one from the same file.
        runs.Write("a.csv", "header\n2026/12/12,10:15:00,1,2,3,4\n");
        runs.Write("a.run", std::string("state=running\nstarted=2026/12/12 10:15:00\n") + c.facts +
                                "csv=" + runs.File("a.csv") + "\n");
        EXPECT_EQ(ShowUnfinishedRuns(runs.Dir(), [](const std::string&) { return true; }), 1);
        ASSERT_EQ(tips_.shown.size(), 1u);
        // Only the first line of the box is compared, text 509 with the instrument filled in.
        EXPECT_TRUE(
            tips_.shown[0].text.startsWith(LangFormat(509, {std::string(c.instrument)}) + "\n"))
            << tips_.shown[0].text.toStdString();
    }
}

}  // namespace
}  // namespace quorvel
