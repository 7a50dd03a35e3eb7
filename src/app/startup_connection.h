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

// What discovery found: the text to tell the operator (0 nothing; 173, 55 or 56, told with
// text 59 after them; 57 the traffic log could not be created, and the main window must not
// open) and what explains it (the hints of a scan without an answer, or the log folder).
struct CDiscovery {
    int textId = 0;
    QString detail;
};

// Discovery of the magnetic experiment (the first of the list), as the main window does
// before it is made: every listed port is probed and the model identified.
CDiscovery DiscoverInstrument(CExpList& experiments);

// Tells the operator what discovery found. False when the main window must not open.
bool ReportDiscovery(const CDiscovery& found);

// Both of the above.
bool ConnectAtStartup(CExpList& experiments);

}  // namespace quorvel
