#pragma once

#include <string>

#include "device/frame_com_proc.h"

namespace quorvel::cli {

// Exit statuses shared by the commands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNoInstrument = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitLogFailed = 3;

// Connects the channel as the station does (the named port, or every listed port) and says
// on stderr which ports were left alone and why. Returns an exit status.
int ConnectInstrument(CFrameComProc& channel, const std::string& port);

}  // namespace quorvel::cli
