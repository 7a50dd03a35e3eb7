#include "platform/serial_port_list.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quorvel {

namespace {

std::string ReadFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Every tty of the machine is a serial port except the terminal devices of the system
// itself (virtual consoles, the console, ptmx, hypervisor consoles), the kernel's console
// port, and the legacy 8250 entries the driver registers whether or not a UART exists
// (their port type reads 0). Null-modem emulators without hardware are kept.
bool IsSerialPort(const std::string& name, const std::string& sysDir) {
    static const char* const kSystemTerminals[] = {"tty", "console", "ptmx", "ttyprintk",
                                                   "ttynull"};
    for (const char* terminal : kSystemTerminals) {
        if (name == terminal) return false;
    }
    const bool virtualConsole = name.rfind("tty", 0) == 0 && name.size() > 3 &&
                                name.find_first_not_of("0123456789", 3) == std::string::npos;
    if (virtualConsole || name.rfind("hvc", 0) == 0) return false;
    if (ReadFirstLine(sysDir + "/console") == "Y") return false;
    const std::string type = ReadFirstLine(sysDir + "/type");
    return type.empty() || std::atoi(type.c_str()) != 0;
}

// ttyS2 before ttyS10: the letters, then the number.
bool NaturalLess(const std::string& a, const std::string& b) {
    const auto split = [](const std::string& s) {
        size_t digits = s.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(s[digits - 1])))
            --digits;
        const long number = digits < s.size() ? std::atol(s.c_str() + digits) : -1;
        return std::make_pair(s.substr(0, digits), number);
    };
    return split(a) < split(b);
}

std::vector<std::string> MachinePorts(const std::string& sysClassTty) {
    std::vector<std::string> ports;
    DIR* dir = opendir(sysClassTty.c_str());
    if (dir == nullptr) return ports;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && IsSerialPort(name, sysClassTty + "/" + name)) {
            ports.push_back(name);
        }
    }
    closedir(dir);
    std::sort(ports.begin(), ports.end(), NaturalLess);
    return ports;
}

void AddUnique(std::vector<std::string>* ports, const std::string& name) {
    if (!name.empty() && std::find(ports->begin(), ports->end(), name) == ports->end()) {
        ports->push_back(name);
    }
}

}  // namespace

std::vector<std::string> ListSerialPorts(const std::string& namedPorts,
                                         const std::string& sysClassTty) {
    std::vector<std::string> ports;
    std::stringstream named(namedPorts);
    for (std::string name; std::getline(named, name, ':');)
        AddUnique(&ports, name);
    for (const auto& name : MachinePorts(sysClassTty))
        AddUnique(&ports, name);
    return ports;
}

std::vector<std::string> ListSerialPorts() {
    const char* named = std::getenv("QUORVEL_PORTS");
    return ListSerialPorts(named != nullptr ? named : "", "/sys/class/tty");
}

}  // namespace quorvel
