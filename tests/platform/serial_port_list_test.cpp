/*
 * Checks the serial port list built from a colon-separated list of names and a made-up tty class
 * tree. Names from the list come first, in their given order. Ports found in the tree follow,
 * sorted by name. The made-up tree lives in a fresh temporary folder that is removed when the
 * fixture is destroyed.
 */
#include "platform/serial_port_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

namespace quorvel {
namespace {

using ::testing::ElementsAre;

// A made-up /sys/class/tty: name -> (has a device, port type, is the console).
class FakeSysTty {
public:
    FakeSysTty() {
        char pattern[] = "/tmp/quorvel-systty-XXXXXX";
        // mkdtemp rewrites the XXXXXX in place and creates the folder, so the pattern must be a
        // writable array.
        root_ = mkdtemp(pattern);
    }
    ~FakeSysTty() { std::system(("rm -rf " + root_).c_str()); }
    // Each port is a folder. A device subfolder, a type file and a console file are added only
    // when asked for.
    void Add(const std::string& name, bool device, const std::string& type, bool console = false) {
        const std::string dir = root_ + "/" + name;
        mkdir(dir.c_str(), 0755);
        if (device) mkdir((dir + "/device").c_str(), 0755);
        if (!type.empty()) std::ofstream(dir + "/type") << type << "\n";
        if (console) std::ofstream(dir + "/console") << "Y\n";
    }
    const std::string& Root() const { return root_; }

private:
    std::string root_;
};

TEST(SerialPortList, NamedPortsFirstThenPortsWithHardwareInNaturalOrder) {
    FakeSysTty sys;
    sys.Add("tty0", false, "");   // virtual console, no device
    sys.Add("ttyS0", true, "0");  // legacy entry without a UART
    sys.Add("ttyS1", true, "4");
    sys.Add("ttyS10", true, "4");
    sys.Add("ttyS2", true, "4", true);  // the kernel console
    sys.Add("ttyUSB0", true, "");
    sys.Add("ttyACM3", true, "");
    sys.Add("tnt0", false, "");  // a null-modem emulator
    sys.Add("console", false, "");
    sys.Add("ptmx", false, "");
    sys.Add("tty", false, "");
    sys.Add("hvc0", false, "");
    sys.Add("tty63", false, "");
    // The empty field between the two colons is dropped, and ttyUSB0 appears once, at its place in
    // the list. From the tree, tnt0 is kept though it has no device. ttyS0 with type 0 and the
    // console ttyS2 are left out, as are tty0, console, ptmx, tty, hvc0 and tty63.
    EXPECT_THAT(
        ListSerialPorts("ttyX:/tmp/sim/ttySIM0::ttyUSB0", sys.Root()),
        ElementsAre("ttyX", "/tmp/sim/ttySIM0", "ttyUSB0", "tnt0", "ttyACM3", "ttyS1", "ttyS10"));
    // An empty list and a missing tree give an empty result.
    EXPECT_THAT(ListSerialPorts("", "/nonexistent"), ElementsAre());
}

}  // namespace
}  // namespace quorvel
