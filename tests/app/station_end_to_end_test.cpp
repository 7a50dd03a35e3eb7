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

#include "engine/sample_line_time.h"
#include "engine/step_mng.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using test::CChildProcess;

const std::string kBin = QUORVEL_BIN_DIR;
const char kTitle[] = "Quorvel Stirrer Station V2.0.0";

bool Exists(const std::string& path) {
    return access(path.c_str(), X_OK) == 0;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A program folder of the test's own: a copy of the station beside the text table and the
// pictures, English texts, and the remembered set values a run needs.
class CStationFolder {
public:
    CStationFolder() {
        fs::copy_file(kBin + "quorvel-station", dir.Dir() + "quorvel-station");
        for (const char* folder : {"language", "BkPic"})
            fs::create_directory_symlink(kBin + folder, dir.Dir() + folder);
        std::ofstream(dir.Dir() + "language.set", std::ios::binary).write("\1\0\0\0", 4);
        std::ofstream(dir.Dir() + "SoftParameter.ini")
            << "[MagnetStir]\nMS_SetSpeed=400\nMS_TemCtrlMode=1\nMS_SetTem=40\n";
    }
    std::string Program() const { return dir.Dir() + "quorvel-station"; }
    test::CTempDir dir;
};

// The size of a window as xdotool reports it ("Geometry: 1920x1080").
std::string SizeOf(const std::string& geometry) {
    const size_t at = geometry.find("Geometry: ");
    return at == std::string::npos ? geometry
                                   : geometry.substr(at + 10, geometry.find('\n', at) - at - 10);
}

// A virtual display of its own, and xdotool on it.
class StationEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Exists("/usr/bin/Xvfb") || !Exists("/usr/bin/xdotool"))
            GTEST_SKIP() << "needs Xvfb and xdotool";
        xvfb_ = std::make_unique<CChildProcess>(
            std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0",
                                     "1920x1080x24", "-nolisten", "tcp"});
        display_ = ":" + xvfb_->ReadLine();
        ASSERT_NE(display_, ":");
    }

    std::unique_ptr<CChildProcess> Station(const std::string& ports) {
        return std::make_unique<CChildProcess>(
            std::vector<std::string>{folder_.Program()},
            std::vector<std::string>{"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb",
                                     "QUORVEL_PORTS=" + ports,
                                     "XDG_RUNTIME_DIR=" + runtime_.Dir()});
    }

    // Runs xdotool on the display; its output, or "" when it failed or took over 20 s.
    std::string Xdo(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"/usr/bin/xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> env = {"DISPLAY=" + display_};
        CChildProcess xdo(std::move(argv), std::move(env));
        std::string out;
        if (xdo.Wait(20000, &out) != 0) out.clear();
        return out;
    }
    // The id of the first window whose name matches, once it is shown.
    std::string WaitForWindow(const std::string& name) {
        std::string id = Xdo({"search", "--sync", "--onlyvisible", "--name", name});
        return id.substr(0, id.find('\n'));
    }
    // Starts speed and heating on the window, then ends the station with the signal.
    void RunAndSignal(int signal);
    // The window's size once it is the expected one, or the last one seen after 5 s.
    std::string WaitForSize(const std::string& window, const std::string& expected) {
        std::string size;
        for (int waited = 0; waited < 5000 && size != expected; waited += 100) {
            size = SizeOf(Xdo({"getwindowgeometry", window}));
            if (size != expected) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return size;
    }
    void ClickAt(int x, int y) {
        Xdo({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    }
    // Clicks a point of a panel's design grid (1920 x 1030 below the band of a 1920 x 1080
    // screen), or of the band itself.
    void ClickPanel(int x, int y) { ClickAt(1 + x, 75 + static_cast<int>(y * kSy)); }
    void ClickBand(int x, int y) { ClickAt(x, static_cast<int>(y * kSy)); }
    // Opens the drop-down of the selector whose top is at y and chooses its first row.
    void ChooseFirstRow(int x, int y) {
        ClickPanel(x, y + 22);
        ClickAt(1 + x, 75 + static_cast<int>((y + 44) * kSy) + static_cast<int>(20 * kSy) + 1);
    }
    void TypeText(const std::string& text) { Xdo({"type", "--delay", "30", text}); }
    // Runs a magnetic program from a file: "Open program", the file's path, "Run program".
    void RunMagProgram(const std::string& path);
    // On the overhead tab: connects its first port and starts stirring at 300 rpm, level 1.
    void ConnectOverheadAndStir();

    static constexpr double kSy = 1080 / 1030.0;

    CStationFolder folder_;
    test::CTempDir runtime_;
    std::unique_ptr<CChildProcess> xvfb_;
    std::string display_;
};

// Waits until the file holds the text.
bool WaitForText(const std::string& path, const std::string& text, int ms = 15000) {
    for (int waited = 0; waited < ms; waited += 50) {
        if (ReadFile(path).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// How many lines of a transcript hold a request that starts with these bytes.
int CountRequests(const std::string& path, const std::string& bytes) {
    const std::string wire = ReadFile(path);
    const std::string needle = "> " + bytes;
    int count = 0;
    for (size_t at = wire.find(needle); at != std::string::npos; at = wire.find(needle, at + 1))
        ++count;
    return count;
}

// Waits until a transcript holds more such requests than it held before.
bool WaitForMoreRequests(const std::string& path, const std::string& bytes, int before) {
    for (int waited = 0; waited < 15000; waited += 100) {
        if (CountRequests(path, bytes) > before) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

void StationEndToEnd::RunMagProgram(const std::string& path) {
    CMagStepMng program;
    program.AppendStep({600.0f, 400, 45.0f, 0.0f, 1});
    ASSERT_EQ(program.SaveProgram(path), 0);
    ClickPanel(622 + 95, 894 + 22);  // Open program
    ASSERT_FALSE(WaitForWindow("^Open$").empty());
    TypeText(path);
    Xdo({"key", "Return"});
    for (int waited = 0; waited < 10000; waited += 100) {
        if (Xdo({"search", "--onlyvisible", "--name", "^Open$"}).empty()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ClickPanel(636 + 87, 482 + 22);  // Run program
}

void StationEndToEnd::ConnectOverheadAndStir() {
    ClickBand(754 + 103, 22 + 25);   // the overhead tab
    ClickPanel(680 + 65, 94 + 22);   // Connect
    ChooseFirstRow(200 + 95, 306);   // level 1
    ClickPanel(200 + 95, 250 + 22);  // the speed field
    TypeText("300");
    ClickPanel(636 + 87, 250 + 22);  // Start stirring
}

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
    ASSERT_FALSE(WaitForWindow(kTitle).empty());
    ASSERT_EQ(CountRequests(ohsWire, "FE"), 0) << "the magnetic scan stopped at its stirrer";

    RunMagProgram(dir + "demo.proc");
    ASSERT_TRUE(WaitForText(magWire, "> FE C0 01 90")) << ReadFile(magWire);  // 400 rpm
    ConnectOverheadAndStir();
    ASSERT_TRUE(WaitForText(ohsWire, "> FE C0 01 2C")) << ReadFile(ohsWire);  // 300 rpm
    ASSERT_TRUE(WaitForText(ohsWire, "> FE C3 01"));
    // Both go on polling, each on its own wire.
    EXPECT_TRUE(WaitForMoreRequests(magWire, "FE C6", CountRequests(magWire, "FE C6")));
    EXPECT_TRUE(WaitForMoreRequests(ohsWire, "FE C6", CountRequests(ohsWire, "FE C6")));

    // Disconnect is refused while the overhead stirrer runs: it keeps being polled.
    ClickPanel(680 + 65, 94 + 22);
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
    EXPECT_EQ(CountRequests(ohsWire, "FE AA"), 0) << "never asked for a magnetic identity";
    ClickBand(754 + 103, 22 + 25);
    ChooseFirstRow(200 + 95, 306);
    ClickPanel(200 + 95, 250 + 22);
    TypeText("500");
    ClickPanel(636 + 87, 250 + 22);
    EXPECT_TRUE(WaitForText(ohsWire, "> FE C0 01 F4")) << "500 rpm on the reconnected stirrer";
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
    ClickPanel(680 + 65, 94 + 22);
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

void StationEndToEnd::RunAndSignal(int signal) {
    const std::string transcript = folder_.dir.Dir() + "wire-" + std::to_string(signal) + ".txt";
    CChildProcess sim({kBin + "quorvel-sim", "--model", "9", "--transcript", transcript});
    const std::string port = sim.ReadLine();
    auto station = Station(port);
    ASSERT_FALSE(WaitForWindow(kTitle).empty());
    // 1920 x 1080 without a panel: the design grid scaled by 1.0 and 1080 / 1030, below the
    // 75-pixel band. The speed and heating buttons sit in the rows at 250 and 306.
    ClickAt(1 + 636 + 87, 75 + static_cast<int>((250 + 22) * 1080 / 1030.0));
    ASSERT_TRUE(WaitForText(transcript, "> FE C3 01")) << ReadFile(transcript);
    ClickAt(1 + 636 + 87, 75 + static_cast<int>((306 + 22) * 1080 / 1030.0));
    ASSERT_TRUE(WaitForText(transcript, "> FE C4 01")) << ReadFile(transcript);
    ASSERT_TRUE(WaitForText(transcript, "> FE C0 01 90"));  // 400 rpm

    station->Signal(signal);
    EXPECT_EQ(station->Wait(30000), 0);
    const std::string wire = ReadFile(transcript);
    const size_t motorOff = wire.rfind("> FE C3 00");
    const size_t heaterOff = wire.rfind("> FE C4 00");
    ASSERT_NE(motorOff, std::string::npos) << wire;
    ASSERT_NE(heaterOff, std::string::npos) << wire;
    EXPECT_GT(motorOff, wire.rfind("> FE C3 01"));
    EXPECT_GT(heaterOff, wire.rfind("> FE C4 01"));
    // Nothing was asked of the instrument after the stops.
    const size_t lastRequest = wire.rfind("> FE");
    EXPECT_LE(lastRequest, std::max(motorOff, heaterOff)) << wire.substr(lastRequest);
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
    // A double click on the band of the reduced window, which now starts at (115, 65).
    Xdo({"mousemove", "900", "90", "click", "--repeat", "2", "--delay", "80", "1"});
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
    const auto at = [](int x, int y) {
        return std::pair<int, int>{1 + x, 75 + static_cast<int>(y * 1080 / 1030.0)};
    };
    const auto [openX, openY] = at(622 + 95, 894 + 22);  // open program
    ClickAt(openX, openY);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the file dialog opens
    Xdo({"type", "--delay", "5", file});
    Xdo({"key", "Return"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto [runX, runY] = at(636 + 87, 482 + 22);  // program run
    ClickAt(runX, runY);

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
