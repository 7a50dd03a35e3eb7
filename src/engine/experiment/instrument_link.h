#pragma once

#include <string>

namespace quorvel {

class CExpRuns;
class CFrameComProc;

// Results of connecting an instrument to a port of the operator's choice.
inline constexpr int kLinkConnected = 0;
inline constexpr int kLinkBusy = 1;        // refused: a function of it runs
inline constexpr int kLinkNoPort = -1;     // no port named
inline constexpr int kLinkNotOpened = -2;  // the port refused to open (skippedPorts says why)
inline constexpr int kLinkNoAnswer = -3;   // opened, but no handshake came back
inline constexpr int kLinkNoLog = -4;      // the traffic log could not be created

// The traffic log's name of the instrument at position ordinal among those of its family:
// the family's own name for the first ("Proc"), then "Proc-2", "Proc-3", ...
std::string InstrumentLogName(const std::string& familyLog, int ordinal);

// Whether a worker of the instrument exists (running, or ended and not yet joined).
bool HasWorkers(const CExpRuns& runs);

// Runs the handshake on this one port and, when it answers, keeps the port open with its
// own stamped traffic log (logName + "_" + time stamp). An open port is closed first.
int ConnectInstrument(CFrameComProc& channel, const CExpRuns& runs, const std::string& port,
                      const std::string& logName);

// kLinkConnected closed (or was not open); kLinkBusy refused, the port stays open.
int DisconnectInstrument(CFrameComProc& channel, const CExpRuns& runs);

}  // namespace quorvel
