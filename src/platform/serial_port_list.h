#pragma once

#include <string>
#include <vector>

namespace quorvel {

// The serial ports to scan, in a stable order: first those named in the environment
// variable QUORVEL_PORTS (colon-separated names or absolute paths; how simulated and other
// virtual ports are reached), then the ports of this machine that have hardware behind
// them or a driver of their own (USB adapters, modems, on-board UARTs that really exist,
// null-modem emulators; not the system's consoles), sorted by name.
// A name is the device's base name ("ttyUSB0", device /dev/ttyUSB0) or an absolute path.
std::vector<std::string> ListSerialPorts();

// The same from explicit sources, for tests: the QUORVEL_PORTS value and the sysfs folder.
std::vector<std::string> ListSerialPorts(const std::string& namedPorts,
                                         const std::string& sysClassTty);

}  // namespace quorvel
