#pragma once

namespace quorvel {

class CExpList;

// Discovery of the magnetic experiment (the first of the list), as the main window does
// before it is made: every listed port is probed and the model identified. The text to
// tell the operator: 0 nothing; 173, 55 or 56 (told with text 59 after it); 57 the traffic
// log could not be created, and the main window must not open.
int DiscoverInstrument(CExpList& experiments);

// Tells the operator what discovery found. False when the main window must not open.
bool ReportDiscovery(int textId);

// Both of the above.
bool ConnectAtStartup(CExpList& experiments);

}  // namespace quorvel
