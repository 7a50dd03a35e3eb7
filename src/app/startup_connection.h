#pragma once

#include <QString>
#include <vector>

#include "device/frame_com_proc.h"

namespace quorvel {

class CExpList;

// What may explain a scan without an answer: ports refused for lack of permission (the
// dialout group), and busy ports while ModemManager runs. Each hint starts with text 58.
QString SkippedPortHints(const std::vector<CFrameComProc::CSkippedPort>& skipped,
                         bool modemManagerRunning);

// Connects the magnetic experiment (the first of the list) as the main window does when it
// is created: every listed port is probed, the model identified, and a problem reported in
// the message box. False when the main window must not open: its traffic log could not be
// created (the message names the log folder).
bool ConnectAtStartup(CExpList& experiments);

}  // namespace quorvel
