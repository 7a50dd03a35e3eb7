// The station and the simulator as separate processes on a virtual display of their own,
// and xdotool to use the real window: what the end-to-end tests of the station share.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/program/step_mng.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace quorvel::test {

inline const std::string kBin = QUORVEL_BIN_DIR;
inline constexpr char kTitle[] = "Quorvel Stirrer Station V2.0.0";

inline bool Exists(const std::string& path) {
    return access(path.c_str(), X_OK) == 0;
}

inline std::string ReadFile(const std::string& path) {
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
        std::filesystem::copy_file(kBin + "quorvel-station", dir.Dir() + "quorvel-station");
        for (const char* folder : {"language", "BkPic"})
            std::filesystem::create_directory_symlink(kBin + folder, dir.Dir() + folder);
        std::ofstream(dir.Dir() + "language.set", std::ios::binary).write("\1\0\0\0", 4);
        ForgetInstruments();
    }
    // The settings as at first: set values, and no instrument remembered from a start before.
    void ForgetInstruments() const {
        std::ofstream(dir.Dir() + "SoftParameter.ini")
            << "[MagnetStir]\nMS_SetSpeed=400\nMS_TemCtrlMode=1\nMS_SetTem=40\n";
    }
    std::string Program() const { return dir.Dir() + "quorvel-station"; }
    test::CTempDir dir;
};

// The size of a window as xdotool reports it ("Geometry: 1920x1080").
inline std::string SizeOf(const std::string& geometry) {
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

    // The station on the display, scanning ports; env: more "NAME=value" entries.
    std::unique_ptr<CChildProcess> Station(const std::string& ports,
                                           std::vector<std::string> env = {}) {
        env.insert(env.end(), {"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb",
                               "QUORVEL_PORTS=" + ports, "XDG_RUNTIME_DIR=" + runtime_.Dir()});
        return std::make_unique<CChildProcess>(std::vector<std::string>{folder_.Program()},
                                               std::move(env));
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
    // "Open program" and the file's path in the file dialog.
    void OpenMagProgram(const std::string& path);
    // On the overhead tab: connects its first port and starts stirring at 300 rpm, level 1.
    void ConnectOverheadAndStir();

    static constexpr double kSy = 1080 / 1030.0;

    CStationFolder folder_;
    test::CTempDir runtime_;
    std::unique_ptr<CChildProcess> xvfb_;
    std::string display_;
};

// Waits until the file holds the text.
inline bool WaitForText(const std::string& path, const std::string& text, int ms = 15000) {
    for (int waited = 0; waited < ms; waited += 50) {
        if (ReadFile(path).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// How many lines of a transcript hold a request that starts with these bytes.
inline int CountRequests(const std::string& path, const std::string& bytes) {
    const std::string wire = ReadFile(path);
    const std::string needle = "> " + bytes;
    int count = 0;
    for (size_t at = wire.find(needle); at != std::string::npos; at = wire.find(needle, at + 1))
        ++count;
    return count;
}

// Waits until a transcript holds more such requests than it held before.
inline bool WaitForMoreRequests(const std::string& path, const std::string& bytes, int before) {
    for (int waited = 0; waited < 15000; waited += 100) {
        if (CountRequests(path, bytes) > before) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

inline void StationEndToEnd::RunMagProgram(const std::string& path) {
    CMagStepMng program;
    program.AppendStep({600.0f, 400, 45.0f, 0.0f, 1});
    ASSERT_EQ(program.SaveProgram(path), 0);
    OpenMagProgram(path);
    ClickPanel(636 + 87, 482 + 22);  // Run program
}

inline void StationEndToEnd::OpenMagProgram(const std::string& path) {
    const std::string station = WaitForWindow(kTitle);
    ClickPanel(622 + 95, 894 + 22);  // Open program
    const std::string box = WaitForWindow("^Open$");
    ASSERT_FALSE(box.empty());
    // Keys go to the window with the X input focus, which a loaded machine may hand over
    // late: the path is typed once the box has it, and the station's window has it again
    // before the test goes on.
    Xdo({"windowfocus", "--sync", box});
    TypeText(path);
    Xdo({"key", "Return"});
    bool closed = false;
    for (int waited = 0; waited < 10000 && !closed; waited += 100) {
        closed = Xdo({"search", "--onlyvisible", "--name", "^Open$"}).empty();
        if (!closed) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(closed) << "the Open box stayed";
    Xdo({"windowfocus", "--sync", station});
}

inline void StationEndToEnd::ConnectOverheadAndStir() {
    ClickBand(754 + 103, 22 + 25);   // the overhead tab
    ClickPanel(680 + 65, 120 + 22);  // Connect
    ChooseFirstRow(200 + 95, 306);   // level 1
    ClickPanel(200 + 95, 250 + 22);  // the speed field
    TypeText("300");
    ClickPanel(636 + 87, 250 + 22);  // Start stirring
}

inline void StationEndToEnd::RunAndSignal(int signal) {
    const std::string transcript = folder_.dir.Dir() + "wire-" + std::to_string(signal) + ".txt";
    CChildProcess sim({kBin + "quorvel-sim", "--model", "9", "--transcript", transcript});
    const std::string port = sim.ReadLine();
    // The stirrer of a round before is gone; remembered, it would keep the first place and
    // this one would come second (found only where its terminal got the same number).
    folder_.ForgetInstruments();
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

}  // namespace quorvel::test
