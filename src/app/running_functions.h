#pragma once

#include <vector>

namespace quorvel {

class CStationInstruments;

// The language ids that name the functions of one instrument whose workers run now, in
// kind order.
struct CRunningOn {
    int instrument;
    std::vector<int> names;
};

// Every instrument on which something runs, in the station's order; empty when nothing runs.
std::vector<CRunningOn> RunningFunctionTexts(CStationInstruments& instruments);

}  // namespace quorvel
