/*
 * Links one instrument's frame channel to a port the operator chose, and unlinks it. Both are
 * refused while any worker of its runs exists. Each instrument's traffic log is named after its
 * place in the family.
 */
#include "engine/experiment/instrument_link.h"

#include <algorithm>

#include "device/frame_com_proc.h"
#include "engine/experiment/exp_runs.h"

namespace quorvel {

std::string InstrumentLogName(const std::string& familyLog, int ordinal) {
    // Ordinal 0 keeps the family name. Ordinal 2 with "Proc" gives "Proc-3", because the suffix
    // counts from 1.
    return ordinal == 0 ? familyLog : familyLog + "-" + std::to_string(ordinal + 1);
}

// A worker that ended but was not joined still counts here, so a link change has to wait for the
// join.
bool HasWorkers(const CExpRuns& runs) {
    return std::any_of(kRunKinds.begin(), kRunKinds.end(),
                       [&runs](CRunKind kind) { return runs.HasWorker(kind); });
}

int ConnectInstrument(CFrameComProc& channel, const CExpRuns& runs, const std::string& port,
                      const std::string& logName) {
    if (HasWorkers(runs)) return kLinkBusy;
    if (port.empty()) return kLinkNoPort;
    // The busy and empty-port checks come first, so a refused call leaves an open port untouched.
    if (channel.IsPortOpen()) channel.ClosePort();
    switch (channel.Connect(logName, port)) {
        case 0:
            return kLinkConnected;
        case -2:
            // The probe notes a port it could not open; one that opened and stayed silent
            // leaves nothing there.
            return channel.skippedPorts.empty() ? kLinkNoAnswer : kLinkNotOpened;
        case -3:
            return kLinkNoLog;
        default:
            // Every Connect code not listed above counts as no port.
            return kLinkNoPort;
    }
}

int DisconnectInstrument(CFrameComProc& channel, const CExpRuns& runs) {
    if (HasWorkers(runs)) return kLinkBusy;
    if (channel.IsPortOpen()) channel.ClosePort();
    return kLinkConnected;
}

}  // namespace quorvel
