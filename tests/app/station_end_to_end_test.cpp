// The station and the simulator as separate processes on a virtual display; the real
// window is used with the pointer and keys of xdotool.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/station_rig.h"
#include "engine/journal/sample_line_time.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using test::CChildProcess;
using test::CountRequests;
using test::Exists;
using test::kBin;
using test::kTitle;
using test::ReadFile;
using test::StationEndToEnd;
using test::WaitForMoreRequests;
using test::WaitForText;

TEST_F(StationEndToEnd, TwoStirrersRunSideBySideOnTheirOwnPortsAndTheOverheadPortIsRemembered) {
    const std::string dir = folder_.dir.Dir();
    const std::string magWire = dir + "mag-wire.txt";
    const std::string ohsWire = dir + "ohs-wire.txt";
    CChildProcess magSim({kBin + "quorvel-sim", "--model", "9", "--transcript", magWire});
    CChildProcess ohsSim(
        {kBin + "quorvel-sim", "--family", "overhead", "--model", "3", "--transcript", ohsWire});
    const std::string magPort = magSim.ReadLine();
    const std::string ohsPort = ohsSim.ReadLine();
    auto station = Station(magPort + ":" + ohsPort);
    // The overhead stirrer answers the scan's handshake but cannot say what it is: it is
    // offered, never taken for a magnetic stirrer. Its silence to the identification takes
    // that request's time limit twice over.
    std::string offer;
    for (int tries = 0; tries < 3 && offer.empty(); ++tries)
        offer = WaitForWindow("did not say what it is");
    ASSERT_FALSE(offer.empty());
    EXPECT_NE(Xdo({"getwindowname", offer}).find(ohsPort), std::string::npos);
    Xdo({"key", "--window", offer, "Escape"});
    const int identities = CountRequests(ohsWire, "FE AA");
    ClickBand(540 + 103, 22 + 25);  // back from the "+" page to the magnetic stirrer's tab

    RunMagProgram(dir + "demo.proc");
    ASSERT_TRUE(WaitForText(magWire, "> FE C0 01 90")) << ReadFile(magWire);  // 400 rpm
    ConnectOverheadAndStir();
    ASSERT_TRUE(WaitForText(ohsWire, "> FE C0 01 2C")) << ReadFile(ohsWire);  // 300 rpm
    ASSERT_TRUE(WaitForText(ohsWire, "> FE C3 01"));
    // Both go on polling, each on its own wire.
    EXPECT_TRUE(WaitForMoreRequests(magWire, "FE C6", CountRequests(magWire, "FE C6")));
    EXPECT_TRUE(WaitForMoreRequests(ohsWire, "FE C6", CountRequests(ohsWire, "FE C6")));

    // Disconnect is refused while the overhead stirrer runs: it keeps being polled.
    ClickPanel(680 + 65, 120 + 22);
    EXPECT_TRUE(WaitForMoreRequests(ohsWire, "FE C6", CountRequests(ohsWire, "FE C6")));
    int logs = 0;
    for (const auto& entry : fs::directory_iterator(dir + "log"))
        logs += entry.path().filename().string().rfind("OhS_", 0) == 0;
    EXPECT_EQ(logs, 1) << "the overhead stirrer's own traffic log";

    station->Signal(SIGTERM);
    ASSERT_EQ(station->Wait(30000), 0);
    EXPECT_GT(ReadFile(magWire).rfind("> FE C3 00"), ReadFile(magWire).rfind("> FE C3 01"));
    EXPECT_GT(ReadFile(ohsWire).rfind("> FE C3 00"), ReadFile(ohsWire).rfind("> FE C3 01"));
    EXPECT_NE(ReadFile(dir + "SoftParameter.ini").find("OS_Port=" + ohsPort), std::string::npos);

    // At the next start the overhead stirrer's port comes first in the list, yet it is
    // reconnected to the overhead panel before the magnetic scan could take it.
    const int handshakes = CountRequests(ohsWire, "FE A0");
    station = Station(ohsPort + ":" + magPort);
    ASSERT_FALSE(WaitForWindow(kTitle).empty());
    EXPECT_EQ(CountRequests(ohsWire, "FE A0"), handshakes + 1);
    EXPECT_EQ(CountRequests(ohsWire, "FE AA"), identities) << "not asked for an identity again";
    ClickBand(754 + 103, 22 + 25);
    ChooseFirstRow(200 + 95, 306);
    ClickPanel(200 + 95, 250 + 22);
    TypeText("500");
    ClickPanel(636 + 87, 250 + 22);
    EXPECT_TRUE(WaitForText(ohsWire, "> FE C0 01 F4")) << "500 rpm on the reconnected stirrer";
    station->Signal(SIGTERM);
    EXPECT_EQ(station->Wait(30000), 0);
}

// The operator's own case: a speed typed into the step list and Run program clicked at once
// with xdotool, whose click delivers press and release together. The program runs at the
// typed speed. Escape on the window then asks before anything closes.
TEST_F(StationEndToEnd, AnEditThatAClickOutrunsIsRunAndEscapeAsksFirst) {
    const std::string dir = folder_.dir.Dir();
    const std::string wire = dir + "wire.txt";
    CChildProcess sim({kBin + "quorvel-sim", "--model", "9", "--transcript", wire});
    auto station = Station(sim.ReadLine());
    ASSERT_FALSE(WaitForWindow(kTitle).empty());
    CMagStepMng program;
    program.AppendStep({600.0f, 1200, 45.0f, 0.0f, 1});
    ASSERT_EQ(program.SaveProgram(dir + "fast.proc"), 0);
    OpenMagProgram(dir + "fast.proc");
    // The first step's speed cell (the third column of the list, below its two-line header)
    // made current by a click and opened with F2: a double click by xdotool can fall apart
    // into two single clicks on a loaded machine.
    Xdo({"mousemove", "275", "739", "click", "1", "key", "F2"});
    TypeText("300");
    ClickPanel(636 + 87, 482 + 22);  // Run program, the edit still open
    ASSERT_TRUE(WaitForText(wire, "> FE C3 01")) << ReadFile(wire);
    EXPECT_NE(ReadFile(wire).find("> FE C0 01 2C"), std::string::npos) << "300 rpm";
    EXPECT_EQ(ReadFile(wire).find("> FE C0 04 B0"), std::string::npos) << "never 1200 rpm";

    Xdo({"key", "Escape"});
    const std::string box = WaitForWindow("Still running");
    ASSERT_FALSE(box.empty());
    Xdo({"key", "--window", box, "Escape"});  // No
    EXPECT_TRUE(WaitForMoreRequests(wire, "FE C6", CountRequests(wire, "FE C6")))
        << "still running after No";
    station->Signal(SIGTERM);
    EXPECT_EQ(station->Wait(30000), 0);
}

TEST_F(StationEndToEnd, AnOverheadPortInUseIsExplained) {
    if (!Exists("/usr/bin/flock")) GTEST_SKIP() << "needs flock";
    CChildProcess magSim({kBin + "quorvel-sim", "--model", "9"});
    CChildProcess ohsSim({kBin + "quorvel-sim", "--family", "overhead", "--model", "3"});
    const std::string magPort = magSim.ReadLine();
    const std::string ohsPort = ohsSim.ReadLine();
    CChildProcess holder({"/usr/bin/flock", ohsPort, "sleep", "60"});
    auto station = Station(magPort + ":" + ohsPort);
    ASSERT_FALSE(WaitForWindow(kTitle).empty());
    ClickBand(754 + 103, 22 + 25);
    ClickPanel(680 + 65, 120 + 22);
    const std::string box = WaitForWindow("is in use by another program");
    ASSERT_FALSE(box.empty());
    EXPECT_NE(Xdo({"getwindowname", box}).find(ohsPort), std::string::npos);
    Xdo({"mousemove", "960", "540", "key", "Escape"});
    station->Signal(SIGTERM);
    EXPECT_EQ(station->Wait(30000), 0);
}

TEST_F(StationEndToEnd, RunsStartedOnTheWindowAreSwitchedOffWhenTheStationIsTerminated) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        RunAndSignal(signal);
        if (HasFatalFailure()) return;
    }
}

TEST_F(StationEndToEnd, TheLanguageAndTheSizeChangeOnTheRealWindow) {
    CChildProcess sim({kBin + "quorvel-sim", "--model", "9"});
    auto station = Station(sim.ReadLine());
    const std::string window = WaitForWindow(kTitle);
    ASSERT_FALSE(window.empty());
    const double sy = 1080 / 1030.0;
    // The settings page, then its selector (88, 10, 200 x 40 below the band) and the first
    // row of its list, which opens under it.
    ClickAt(184 + 75, static_cast<int>(36 * sy));
    ClickAt(1 + 188, 75 + static_cast<int>(30 * sy));
    ClickAt(1 + 188, 75 + static_cast<int>(50 * sy) + static_cast<int>(20 * sy) + 1);
    EXPECT_FALSE(WaitForWindow("Quorvel 搅拌器控制软件 V2.0.0").empty());
    EXPECT_EQ(ReadFile(folder_.dir.Dir() + "language.set"), std::string("\0\0\0\0", 4));

    ClickAt(1800 + 30, static_cast<int>(20 * sy));  // the size toggle
    EXPECT_EQ(WaitForSize(window, "1689x950"), "1689x950");
    // A double click on the band of the reduced window, which now starts at (115, 65). The
    // two clicks go out back to back: a pause between them can outlast the double-click
    // time on a loaded machine.
    Xdo({"mousemove", "900", "90", "click", "--repeat", "2", "--delay", "0", "1"});
    EXPECT_EQ(WaitForSize(window, "1920x1080"), "1920x1080");
    station->Signal(SIGTERM);
    EXPECT_EQ(station->Wait(30000), 0);
}

TEST_F(StationEndToEnd, WithoutAnInstrumentTheStationSaysSoAndRunsOn) {
    auto station = Station(folder_.dir.Dir() + "no-such-port");
    const std::string box = WaitForWindow("No stirrer answered on any serial port");
    ASSERT_FALSE(box.empty());
    const std::string name = Xdo({"getwindowname", box});
    EXPECT_NE(name.find("try again"), std::string::npos) << "text 56, then text 59: " << name;
    Xdo({"mousemove", "960", "540", "key", "Escape"});
    ASSERT_FALSE(WaitForWindow(kTitle).empty());
    station->Signal(SIGTERM);
    EXPECT_EQ(station->Wait(30000), 0);
}

TEST_F(StationEndToEnd, ANoticeShowsWhileThePortsAreSearched) {
    // The first handshake goes unanswered, so the search waits out its time limit.
    CChildProcess sim({kBin + "quorvel-sim", "--model", "9", "--fault", "noreply:0xA0:1"});
    auto station = Station(sim.ReadLine());
    EXPECT_FALSE(WaitForWindow("Searching the serial ports for the stirrer").empty());
    ASSERT_FALSE(WaitForWindow(kTitle).empty());
    station->Signal(SIGTERM);
    EXPECT_EQ(station->Wait(30000), 0);
}

TEST_F(StationEndToEnd, WithoutALogFolderTheStationSaysSoAndEnds) {
    std::ofstream(folder_.dir.Dir() + "log") << "a file where the log folder should be";
    CChildProcess sim({kBin + "quorvel-sim", "--model", "9"});
    auto station = Station(sim.ReadLine());
    const std::string box = WaitForWindow("communication log could not be created");
    ASSERT_FALSE(box.empty());
    const std::string name = Xdo({"getwindowname", box});
    EXPECT_EQ(name.substr(0, name.size() - 1).find("Make sure the stirrer"), std::string::npos)
        << "text 57 comes alone: " << name;
    Xdo({"mousemove", "960", "540", "key", "Escape"});
    EXPECT_EQ(station->Wait(30000), 0);
}

// The journals in a folder.
std::vector<std::string> JournalsIn(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".csv") found.push_back(entry.path().string());
    }
    return found;
}

// A station killed outright during a program leaves a journal with every sample up to the
// kill, and the next start tells of it once.
TEST_F(StationEndToEnd, AStationKilledDuringAProgramLeavesItsJournalAndTellsOfItAtTheNextStart) {
    CMagStepMng program;
    program.AppendStep({600, 300, 40.0f, 0, 1});
    const std::string file = folder_.dir.Dir() + "long.proc";
    ASSERT_EQ(program.SaveProgram(file), 0);
    CChildProcess sim({kBin + "quorvel-sim", "--model", "9"});
    const std::string port = sim.ReadLine();
    auto station = Station(port);
    ASSERT_FALSE(WaitForWindow(kTitle).empty());
    OpenMagProgram(file);
    ClickPanel(636 + 87, 482 + 22);  // Run program

    const std::string runs = folder_.dir.Dir() + "runs/";
    std::string journal;
    for (int waited = 0; waited < 20000 && journal.empty(); waited += 100) {
        const auto found = JournalsIn(runs);
        if (!found.empty()) journal = found[0];
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(journal.empty()) << "no journal in " << runs;
    const std::string facts = journal.substr(0, journal.size() - 4) + ".run";
    EXPECT_NE(ReadFile(facts).find("run=program\nprogram=" + file), std::string::npos)
        << ReadFile(facts);
    std::this_thread::sleep_for(std::chrono::seconds(6));
    station->Signal(SIGKILL);
    const int64_t killed = std::time(nullptr);
    station->Wait(10000);

    std::istringstream lines(ReadFile(journal));
    std::string line;
    std::getline(lines, line);  // the header
    std::vector<int64_t> stamps;
    while (std::getline(lines, line)) {
        ASSERT_GE(SampleLineTime(line), 0) << "a sample line of the export's format: " << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), 5) << line;
        stamps.push_back(SampleLineTime(line));
    }
    ASSERT_GE(stamps.size(), 4u);
    EXPECT_GE(stamps.back(), killed - 2) << "the samples up to the last second before the kill";
    for (size_t i = 1; i < stamps.size(); ++i)
        EXPECT_LE(stamps[i] - stamps[i - 1], 2) << "sample " << i << " missing";

    auto again = Station(port);
    const std::string box = WaitForWindow("did not end properly");
    ASSERT_FALSE(box.empty());
    const std::string told = Xdo({"getwindowname", box});
    EXPECT_NE(told.find("holds " + std::to_string(stamps.size()) + " samples"), std::string::npos)
        << told;
    EXPECT_NE(told.find(journal), std::string::npos) << told;
    Xdo({"key", "--window", box, "Escape"});
    ASSERT_FALSE(WaitForWindow(kTitle).empty());
    again->Signal(SIGTERM);
    EXPECT_EQ(again->Wait(30000), 0);
}

}  // namespace
}  // namespace quorvel
