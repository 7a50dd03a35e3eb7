#pragma once

#include "engine/workers/polling_worker.h"

namespace quorvel {

class CMagExp;

// The combined sample of the recording and program workers: set and shown speed, set and
// shown temperature (tenths), of the channels the model has; an absent channel is 0. The
// shown speed keeps its last value while the motor's reading is skipped.
CReading MagSampleReading(CMagExp& exp);

}  // namespace quorvel
