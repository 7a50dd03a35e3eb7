/*
 * Connects the channel, reports each skipped port on stderr with the reason, and turns the result
 * into an exit status.
 */
#include "cli/connect_instrument.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cli/port_refusal.h"
#include "platform/port_refusal.h"
#include "platform/running_process.h"

namespace quorvel::cli {

int ConnectInstrument(CFrameComProc& channel, const std::string& port) {
    const int rc = channel.Connect("Proc", port);
    std::vector<std::string> busy;
    // Skipped ports are reported whatever rc is, success included.
    for (const auto& skipped : channel.skippedPorts) {
        std::fprintf(stderr, "quorvel-cli: skipped %s: %s\n", skipped.name.c_str(),
                     PortRefusalText(skipped.error).c_str());
        // Busy ports are collected so that one hint covers them all, worded by whether
        // ModemManager is running.
        if (PortRefusalOf(skipped.error) == CPortRefusal::kBusy) busy.push_back(skipped.name);
    }
    if (!busy.empty())
        std::fputs(BusyPortHint(busy, IsProcessRunning("ModemManager")).c_str(), stderr);
    // Only rc -2 and -3 map to failures; any other rc returns kExitOk.
    if (rc == -2) {
        // With an empty port the all-ports message is used, and its %s prints the empty string.
        std::fprintf(stderr,
                     port.empty() ? "quorvel-cli: no instrument answered on any serial port%s\n"
                                  : "quorvel-cli: no instrument answered on %s\n",
                     port.c_str());
        std::fprintf(stderr, "  (the probing traffic is in %sHandShake.log)\n",
                     channel.logDir.c_str());
        return kExitNoInstrument;
    }
    if (rc == -3) {
        std::fprintf(stderr,
                     "quorvel-cli: cannot write the traffic log in %s; make sure that folder can "
                     "be created and written to\n",
                     channel.logDir.c_str());
        return kExitLogFailed;
    }
    return kExitOk;
}

}  // namespace quorvel::cli
