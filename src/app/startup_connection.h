#pragma once

#include <QString>
#include <string>
#include <vector>

#include "panels/port_failure_texts.h"

namespace quorvel {

class CExpList;

// What the start-up connection found: the text to tell the operator (0 nothing; 56 no
// magnetic stirrer answered, told with text 59 after it; 57 the traffic log could not be
// created, and the main window must not open), what explains it (the hints of a scan
// without an answer, or the log folder), and the ports where an instrument answered but
// did not say what it is.
struct CDiscovery {
    int textId = 0;
    QString detail;
    std::vector<std::string> unidentified;
};

// The remembered instruments of configDir's settings file reconnected, each family's in
// order (the first into the list's first experiment of its family, the others appended),
// then every other port probed: each magnetic stirrer that answers and names its model is
// connected too (the first one into the first magnetic experiment while that has no port).
// An empty configDir remembers nothing.
CDiscovery ConnectInstruments(CExpList& experiments, const std::string& configDir);

// Tells the operator what the connection found. False when the main window must not open.
bool ReportDiscovery(const CDiscovery& found);

// Both of the above.
bool ConnectAtStartup(CExpList& experiments, const std::string& configDir = {});

}  // namespace quorvel
