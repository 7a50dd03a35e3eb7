/*
 * Checks how CMagInstru finds its instrument. It walks a port list, handshakes on each port it can
 * open, keeps the first that answers, and switches its traffic log from the probing log to a
 * stamped one named by Connect. Each test replaces the port list through ListOnly with the ports
 * of a CBench of simulated model-9 stirrers. The checks cover return codes, which port stays open,
 * which ports were skipped and how many entries each simulated device logged.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <regex>

#include "device/mag_commands.h"
#include "device/mag_instru.h"
#include "platform/program_dir.h"
#include "support/sim_rig.h"
#include "support/temp_dir.h"

namespace quorvel {
namespace {

using sim::CFault;
using sim::FaultKind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Simulated stirrers that a channel finds only through its port list.
struct CBench {
    // Starts count simulated devices, each on its own port path, and records a failed start as a
    // test failure.
    explicit CBench(int count) {
        for (int i = 0; i < count; ++i) {
            devices.push_back(std::make_unique<sim::CSimDevice>(
                std::make_unique<sim::CMagSimModel>(9), sim::CSimOptions{}));
            EXPECT_EQ(devices.back()->Start(), 0);
        }
    }
    std::vector<std::string> Ports() const {
        std::vector<std::string> ports;
        for (const auto& d : devices)
            ports.push_back(d->PortPath());
        return ports;
    }
    // Counts every transcript entry of device i, replies included, so zero means the device was
    // never written to.
    int Requests(size_t i) const {
        return static_cast<int>(devices[i]->Transcript().Entries().size());
    }
    std::vector<std::unique_ptr<sim::CSimDevice>> devices;
};

void ListOnly(CMagInstru& channel, std::vector<std::string> ports) {
    // The list is captured by value, so the lambda does not depend on the caller's vector staying
    // alive.
    channel.listPorts = [ports] { return ports; };
}

TEST(Discovery, TheFirstAnsweringPortWinsAndTheNextIsNeverTried) {
    CBench bench(2);
    CMagInstru channel;
    ListOnly(channel, bench.Ports());
    ASSERT_EQ(channel.ScanPorts(), 0);
    EXPECT_EQ(channel.portName, bench.Ports()[0]);
    EXPECT_TRUE(channel.IsPortOpen());
    EXPECT_EQ(channel.stampedLog, 1);
    // The second device saw no traffic at all: scanning stops at the first answer.
    EXPECT_EQ(bench.Requests(1), 0);
    EXPECT_EQ(channel.LogPath(), ProgramDir() + "log/HandShake.log") << "still the probing log";
}

TEST(Discovery, ASilentPortIsClosedAndTheScanGoesOn) {
    CBench bench(2);
    bench.devices[0]->Faults().Add(CMD_HANDSHAKE, CFault{FaultKind::kNoReply, 0, -1});
    CMagInstru channel;
    ListOnly(channel, {"/nonexistent/ttyQ0", bench.Ports()[0], bench.Ports()[1]});
    ASSERT_EQ(channel.ScanPorts(), 0);
    EXPECT_EQ(channel.portName, bench.Ports()[1]);
    // The silent device got two handshakes, the first try and one further attempt, before its port
    // was closed. The missing path was recorded with ENOENT and the scan moved on.
    EXPECT_EQ(bench.devices[0]->Transcript().CountRequests(CMD_HANDSHAKE), 2);
    ASSERT_EQ(channel.skippedPorts.size(), 1u);
    EXPECT_EQ(channel.skippedPorts[0].error, ENOENT);
    // The silent port was closed: another program may open it now.
    CComBase other;
    other.SetPortName(bench.Ports()[0]);
    EXPECT_EQ(other.OpenPort(), 0);
}

TEST(Discovery, NoPortAtAllEndsWithTheLogClosed) {
    CMagInstru channel;
    ListOnly(channel, {});
    EXPECT_EQ(channel.ScanPorts(), -3);
    EXPECT_EQ(channel.LogPath(), "");
    EXPECT_FALSE(channel.IsPortOpen());
    // With no instrument found, Connect gives -2 for a named process and -1 when the name is
    // empty.
    EXPECT_EQ(channel.Connect("Proc", ""), -2);
    EXPECT_EQ(channel.Connect("", ""), -1);
}

TEST(Discovery, ConnectSwitchesToAStampedLogOfTheGivenName) {
    CBench bench(1);
    CMagInstru channel;
    ListOnly(channel, bench.Ports());
    ASSERT_EQ(channel.Connect("test_Discovery_Proc", ""), 0);
    EXPECT_TRUE(std::regex_match(channel.LogPath(),
                                 std::regex(".*/log/test_Discovery_Proc_[0-9_-]{19}\\.log")));
    EXPECT_EQ(channel.TransactC(MAG_C_SET_SPEED, 100, 2), 0);
    // 100 is 0x0064, so the data bytes are 00 64 and the checksum is the low byte of C0 + 64 =
    // 0x124.
    EXPECT_THAT(test::ReadWholeFile(channel.LogPath()),
                ::testing::HasSubstr("Send     6: FE C0 00 64 00 24"));
}

TEST(Discovery, AnUnwritableLogFolderIsReportedAsThatAndNoPortIsTried) {
    CBench bench(1);
    test::CTempDir dir;
    dir.Write("file", "x");  // nobody, root included, can make a folder below a file
    for (const std::string& name : {std::string(), bench.Ports()[0]}) {
        SCOPED_TRACE(name.empty() ? "scan" : "named port");
        CMagInstru channel;
        ListOnly(channel, bench.Ports());
        // The log folder would lie below a regular file, so it cannot be created. Both a scan and
        // a named port must then fail with -3, and the zero entry count shows that no port was
        // written to.
        channel.logDir = dir.File("file/log/");
        EXPECT_EQ(channel.Connect("Proc", name), -3) << "not 'no instrument answered'";
        EXPECT_FALSE(channel.IsPortOpen());
        EXPECT_EQ(channel.stampedLog, 1);
    }
    EXPECT_EQ(bench.Requests(0), 0);
}

TEST(Discovery, ProbingANamedPort) {
    CBench bench(1);
    CMagInstru channel;
    EXPECT_EQ(channel.ProbePort("", true), -1);
    EXPECT_EQ(channel.ProbePort("/nonexistent/ttyQ0", true), -3);
    // With the second argument false, a successful probe leaves the port closed. A negative
    // acknowledge gives -4 and also leaves the port closed.
    EXPECT_EQ(channel.ProbePort(bench.Ports()[0], false), 0);
    EXPECT_FALSE(channel.IsPortOpen());
    bench.devices[0]->Faults().Add(CMD_HANDSHAKE, CFault{FaultKind::kNak, 0, -1});
    EXPECT_EQ(channel.ProbePort(bench.Ports()[0], true), -4);
    EXPECT_FALSE(channel.IsPortOpen());
    bench.devices[0]->Faults().Clear();
    EXPECT_EQ(channel.Connect("test_Discovery_Probe", bench.Ports()[0]), 0);
    EXPECT_TRUE(channel.IsPortOpen());
}

}  // namespace
}  // namespace quorvel
