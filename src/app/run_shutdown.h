#pragma once

#include <vector>

namespace quorvel {

class CExpList;

// The language ids that name the functions of both instruments whose workers run now, in
// group order, magnetic first. Empty when nothing runs.
std::vector<int> RunningFunctionTexts(const CExpList& experiments);

// Stops every running function of both instruments with the stop sequence its stop
// button uses (a program without its question: motor and heater off), then joins every
// worker, also those that ended by themselves. The number of functions that did not stop
// cleanly (lock not obtained or a stop command refused); their workers are joined anyway.
int StopEveryRun(CExpList& experiments);

}  // namespace quorvel
