#pragma once

#include "engine/workers/polling_worker.h"

namespace quorvel {

class COhSExp;

// The combined sample of the overhead recording and program workers: set and actual speed
// where the model has a motor, the auxiliary reading's state and value (tenths) where it
// has one; an absent channel is 0.
CReading OhsSampleReading(COhSExp& exp);

}  // namespace quorvel
