#pragma once

#include <array>
#include <vector>

namespace quorvel {

class CStationInstruments;

// The language ids that name the functions whose workers run now, in kind order: [0] those
// of the magnetic stirrer, [1] those of the overhead stirrer. Both empty when nothing runs.
std::array<std::vector<int>, 2> RunningFunctionTexts(CStationInstruments& instruments);

}  // namespace quorvel
