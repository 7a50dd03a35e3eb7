#pragma once

#include <array>
#include <vector>

namespace quorvel {

class CExpList;

// The language ids that name the functions whose workers run now, in group order: [0] those
// of the magnetic stirrer, [1] those of the overhead stirrer. Both empty when nothing runs.
std::array<std::vector<int>, 2> RunningFunctionTexts(const CExpList& experiments);

// Stops every running function of both instruments with the stop sequence its stop
// button uses (a program without its question: motor and heater off), then joins every
// worker, also those that ended by themselves. The number of functions that did not stop
// cleanly (lock not obtained or a stop command refused); their workers are joined anyway.
int StopEveryRun(CExpList& experiments);

}  // namespace quorvel
