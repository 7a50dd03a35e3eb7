#pragma once

#include <QString>
#include <string>

#include "panels/port_failure_texts.h"

namespace quorvel {

class CExpList;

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

// The overhead stirrer on the port it was connected to last time, with its model, without
// a word when that port no longer answers. Runs before the magnetic stirrer's scan, which
// then leaves that port alone. A ReconnectOhs code (ohs_link.h).
int ReconnectOverhead(CExpList& experiments, const std::string& configDir);

// Tells the operator what discovery found. False when the main window must not open.
bool ReportDiscovery(const CDiscovery& found);

// Both of the above.
bool ConnectAtStartup(CExpList& experiments);

}  // namespace quorvel
