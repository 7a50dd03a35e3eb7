#pragma once

#include "engine/workers/polling_worker.h"

namespace quorvel {

class CMagExp;

// The combined sample of the recording and program workers: set and shown speed, set and
// shown temperature (tenths), of the channels the model has; an absent channel is 0. The
// shown speed keeps its last value while the motor's reading is skipped. plateTenths, when
// given, gets the temperature as read (not filtered for display) at each reading; it must
// outlive the reading.
CReading MagSampleReading(CMagExp& exp, int32_t* plateTenths = nullptr);

}  // namespace quorvel
