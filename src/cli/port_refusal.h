#pragma once

#include <string>
#include <vector>

namespace quorvel::cli {

// Why a port could not be opened, in words an operator can act on.
std::string PortRefusalText(int error);

// What to do about ports found busy while ModemManager runs (it opens new serial adapters
// to look for modems): the udev property that keeps it away from an adapter. Empty when no
// port was busy or it does not run.
std::string BusyPortHint(const std::vector<std::string>& busyPorts, bool modemManagerRunning);

}  // namespace quorvel::cli
