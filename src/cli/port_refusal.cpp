/*
 * Turns failures to open a port into advice an operator can act on: an errno value is classified
 * and worded, with the system's text for anything unclassified, and a list of busy ports becomes a
 * ModemManager hint when that service runs.
 */
#include "cli/port_refusal.h"

#include <cstring>

#include "platform/port_refusal.h"

namespace quorvel::cli {

std::string PortRefusalText(int error) {
    switch (PortRefusalOf(error)) {
        case CPortRefusal::kBusy:
            return "in use by another program; left alone";
        case CPortRefusal::kNoPermission:
            return "permission denied; add your user to the 'dialout' group "
                   "(sudo usermod -aG dialout $USER) and log in again";
        case CPortRefusal::kNoDevice:
            return "no such device";
        case CPortRefusal::kNotSerial:
            return "not a serial device";
        case CPortRefusal::kOther:
            break;
    }
    // Unclassified errors fall back to the system's own wording for the errno value.
    return std::strerror(error);
}

std::string BusyPortHint(const std::vector<std::string>& busyPorts, bool modemManagerRunning) {
    if (busyPorts.empty() || !modemManagerRunning) return {};
    const std::string& port = busyPorts.front();
    // A bare name such as ttyUSB0 becomes /dev/ttyUSB0 for the udevadm command, and a name with a
    // slash is taken as a path already; only the first busy port is named in the hint.
    const std::string device = port.find('/') == std::string::npos ? "/dev/" + port : port;
    return "quorvel-cli: ModemManager is running: it opens new serial adapters to look for "
           "modems, which may have made " +
           port +
           " busy. To keep it away from the stirrer's adapter, an administrator adds a udev "
           "rule with the adapter's ids (ID_VENDOR_ID and ID_MODEL_ID of 'udevadm info -q "
           "property -n " +
           device +
           "'), e.g. in /etc/udev/rules.d/99-quorvel.rules:\n"
           "  SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6001\", "
           "ENV{ID_MM_DEVICE_IGNORE}=\"1\"\n"
           "then runs 'sudo udevadm control --reload' and plugs the adapter in again.\n";
}

}  // namespace quorvel::cli
