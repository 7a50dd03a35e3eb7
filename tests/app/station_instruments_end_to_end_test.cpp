// Four stirrers at one station: three magnetic stirrers found by the scan and an overhead
// stirrer remembered from before, each a simulator process of its own.
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <fstream>
#include <string>

#include "app/station_rig.h"

namespace quorvel {
namespace {

using test::CChildProcess;
using test::CountRequests;
using test::kBin;
using test::kTitle;
using test::ReadFile;
using test::StationEndToEnd;
using test::WaitForMoreRequests;
using test::WaitForText;

// The request that ends with the last switch-on of a part comes before its last switch-off.
void ExpectSwitchedOff(const std::string& wire, const std::string& on, const std::string& off) {
    const size_t lastOn = wire.rfind("> " + on);
    const size_t lastOff = wire.rfind("> " + off);
    ASSERT_NE(lastOn, std::string::npos) << on << " never sent:\n" << wire;
    ASSERT_NE(lastOff, std::string::npos) << off << " never sent:\n" << wire.substr(lastOn);
    EXPECT_GT(lastOff, lastOn) << wire.substr(lastOn);
}

class FourInstruments : public StationEndToEnd {
protected:
    // Tabs of 206 design pixels from 540 on, 8 apart: magnetic stirrers first.
    void ClickTab(int position) { ClickBand(540 + 214 * position + 103, 22 + 25); }

    std::string Wire(int i) const {
        return folder_.dir.Dir() + "wire" + std::to_string(i) + ".txt";
    }
};

TEST_F(FourInstruments, AreFoundRunTogetherEachOnItsOwnWireAndAreAllStoppedOnClose) {
    const std::string dir = folder_.dir.Dir();
    // Magnetic models of the C command set, and an overhead stirrer.
    std::array<std::unique_ptr<CChildProcess>, 4> sims;
    const char* models[3] = {"9", "8", "11"};
    for (int i = 0; i < 3; ++i) {
        sims[i] = std::make_unique<CChildProcess>(std::vector<std::string>{
            kBin + "quorvel-sim", "--model", models[i], "--transcript", Wire(i)});
    }
    sims[3] = std::make_unique<CChildProcess>(std::vector<std::string>{
        kBin + "quorvel-sim", "--family", "overhead", "--model", "3", "--transcript", Wire(3)});
    std::array<std::string, 4> ports;
    for (int i = 0; i < 4; ++i)
        ports[i] = sims[i]->ReadLine();
    // Each magnetic stirrer has set values of its own: 400, 500 and 600 rpm.
    std::ofstream(dir + "SoftParameter.ini", std::ios::trunc)
        << "[MagnetStir]\nMS_SetSpeed=400\nMS_TemCtrlMode=1\nMS_SetTem=40\n"
        << "[MagnetStir2]\nMS_SetSpeed=500\nMS_TemCtrlMode=1\nMS_SetTem=41\n"
        << "[MagnetStir3]\nMS_SetSpeed=600\nMS_TemCtrlMode=1\nMS_SetTem=42\n"
        << "[OverheadStir]\nOS_Port=" << ports[3] << "\nOS_Model=3\nOS_Name=Reactor 2\n";
    auto station = Station(ports[0] + ":" + ports[3] + ":" + ports[1] + ":" + ports[2]);
    ASSERT_FALSE(WaitForWindow(kTitle).empty());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CountRequests(Wire(i), "FE AA"), 1) << "magnetic stirrer " << i << " identified";
    EXPECT_EQ(CountRequests(Wire(3), "FE AA"), 0)
        << "the remembered overhead stirrer is not probed";

    // Stirring and heating on each magnetic stirrer, stirring on the overhead one.
    for (int i = 0; i < 3; ++i) {
        ClickTab(i);
        ClickPanel(636 + 87, 250 + 22);
        ClickPanel(636 + 87, 306 + 22);
    }
    ClickTab(3);
    ChooseFirstRow(200 + 95, 306);   // level 1
    ClickPanel(200 + 95, 250 + 22);  // the speed field
    TypeText("300");
    ClickPanel(636 + 87, 250 + 22);
    const std::array<std::string, 4> speeds = {"FE C0 01 90", "FE C0 01 F4", "FE C0 02 58",
                                               "FE C0 01 2C"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(WaitForText(Wire(i), "> " + speeds[i])) << ReadFile(Wire(i));
        EXPECT_TRUE(WaitForText(Wire(i), "> FE C3 01"));
        for (int other = 0; other < 4; ++other) {
            if (other != i) {
                EXPECT_EQ(CountRequests(Wire(i), speeds[other]), 0) << other;
            }
        }
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(WaitForText(Wire(i), "> FE C4 01")) << i;
    // All of them go on being polled at once.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(WaitForMoreRequests(Wire(i), "FE C6", CountRequests(Wire(i), "FE C6"))) << i;

    station->Signal(SIGTERM);
    ASSERT_EQ(station->Wait(60000), 0);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const std::string wire = ReadFile(Wire(i));
        ExpectSwitchedOff(wire, "FE C3 01", "FE C3 00");
        if (i < 3) ExpectSwitchedOff(wire, "FE C4 01", "FE C4 00");
    }

    // Every one of them is remembered and reconnected at the next start, even with none of
    // their ports in the list the scan walks.
    const std::string settings = ReadFile(dir + "SoftParameter.ini");
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(settings.find("MS_Port=" + ports[i]), std::string::npos) << settings;
    EXPECT_NE(settings.find("OS_Name=Reactor 2"), std::string::npos) << settings;
    std::array<int, 4> handshakes{};
    for (int i = 0; i < 4; ++i)
        handshakes[i] = CountRequests(Wire(i), "FE A0");
    station = Station(dir + "no-such-port");
    ASSERT_FALSE(WaitForWindow(kTitle).empty());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(CountRequests(Wire(i), "FE A0"), handshakes[i] + 1) << i;
    const int before = CountRequests(Wire(2), "FE C0 02 58");
    ClickTab(2);
    ClickPanel(636 + 87, 250 + 22);
    EXPECT_TRUE(WaitForMoreRequests(Wire(2), "FE C0 02 58", before)) << "600 rpm on the third";
    station->Signal(SIGTERM);
    EXPECT_EQ(station->Wait(60000), 0);
    ExpectSwitchedOff(ReadFile(Wire(2)), "FE C3 01", "FE C3 00");
}

}  // namespace
}  // namespace quorvel
