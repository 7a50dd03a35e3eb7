#pragma once

#include <QString>
#include <string>
#include <vector>

#include "device/frame_com_proc.h"

namespace quorvel {

// What may explain a port that would not open: ports refused for lack of permission (the
// dialout group), and busy ports while ModemManager runs. Each hint starts with text 58.
QString SkippedPortHints(const std::vector<CFrameComProc::CSkippedPort>& skipped,
                         bool modemManagerRunning);

// Why connecting an instrument to port failed, for a box: result is a ConnectInstrument
// code (instrument_link.h), skipped the ports the probe could not open, logDir the traffic log
// folder. Empty for a connection.
QString LinkFailureText(int result, const std::string& port,
                        const std::vector<CFrameComProc::CSkippedPort>& skipped,
                        const std::string& logDir, bool modemManagerRunning);

}  // namespace quorvel
