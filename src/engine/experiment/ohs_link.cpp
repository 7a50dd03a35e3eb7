/*
 * Links and unlinks the overhead stirrer's own channel under the fixed log name. Both are refused
 * while any of its workers exists. Reconnection at start-up first applies the remembered model,
 * then connects like the operator's choice.
 */
#include "engine/experiment/ohs_link.h"

#include <algorithm>

#include "engine/experiment/ohs_exp.h"
#include "platform/overhead_choice.h"

namespace quorvel {

namespace {

// The traffic log's name before its time stamp.
constexpr char kLogName[] = "OhS";

}  // namespace

bool OhsHasWorkers(const COhSExp& exp) {
    return std::any_of(kRunKinds.begin(), kRunKinds.end(),
                       [&exp](CRunKind kind) { return exp.HasWorker(kind); });
}

int ConnectOhs(COhSExp& exp, const std::string& port) {
    // The busy check comes before the port check, so a busy instrument reports busy even when no
    // port is named.
    if (OhsHasWorkers(exp)) return kOhsLinkBusy;
    if (port.empty()) return kOhsLinkNoPort;
    // The open port is closed only after both checks pass, so a refused call leaves it open.
    if (exp.IsPortOpen()) exp.ClosePort();
    switch (exp.Connect(kLogName, port)) {
        case 0:
            return kOhsLinkConnected;
        case -2:
            // The probe notes a port it could not open; one that opened and stayed silent
            // leaves nothing there.
            return exp.skippedPorts.empty() ? kOhsLinkNoAnswer : kOhsLinkNotOpened;
        case -3:
            return kOhsLinkNoLog;
        default:
            // Every Connect code not listed above counts as no port.
            return kOhsLinkNoPort;
    }
}

int DisconnectOhs(COhSExp& exp) {
    if (OhsHasWorkers(exp)) return kOhsLinkBusy;
    if (exp.IsPortOpen()) exp.ClosePort();
    return kOhsLinkConnected;
}

int ReconnectOhs(COhSExp& exp, const COverheadChoice& choice) {
    if (choice.port.empty()) return 1;
    // A negative remembered model keeps the current modelIndex.
    if (choice.model >= 0) exp.modelIndex = choice.model;
    return ConnectOhs(exp, choice.port);
}

}  // namespace quorvel
