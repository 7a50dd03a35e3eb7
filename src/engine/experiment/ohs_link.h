#pragma once

#include <string>

namespace quorvel {

class COhSExp;
struct COverheadChoice;

// Results of connecting the overhead stirrer.
inline constexpr int kOhsLinkConnected = 0;
inline constexpr int kOhsLinkBusy = 1;        // refused: a function of it runs
inline constexpr int kOhsLinkNoPort = -1;     // no port named
inline constexpr int kOhsLinkNotOpened = -2;  // the port refused to open (skippedPorts says why)
inline constexpr int kOhsLinkNoAnswer = -3;   // opened, but no handshake came back
inline constexpr int kOhsLinkNoLog = -4;      // the traffic log could not be created

// Whether a worker of the overhead stirrer exists (running, or ended and not yet joined).
bool OhsHasWorkers(const COhSExp& exp);

// Runs the handshake on this one port and, when it answers, keeps the port open with its
// own stamped traffic log ("OhS_" + time stamp). An open port is closed first.
int ConnectOhs(COhSExp& exp, const std::string& port);

// kOhsLinkConnected closed (or was not open); kOhsLinkBusy refused, the port stays open.
int DisconnectOhs(COhSExp& exp);

// The start-up reconnection to the remembered port with the remembered model. 1 when
// nothing is remembered; otherwise a ConnectOhs result.
int ReconnectOhs(COhSExp& exp, const COverheadChoice& choice);

}  // namespace quorvel
