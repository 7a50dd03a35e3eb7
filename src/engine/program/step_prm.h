#pragma once

#include <cstdint>

namespace quorvel {

// One step of a magnetic stirrer program. -1 (or -1.0) means "not given".
struct MagStepPrm {
    float RunTime = -1.0f;   // seconds of the run phase
    int32_t SetSpeed = -1;   // rpm during the run phase
    float SetTem = -1.0f;    // degrees Celsius during the run phase
    float RestTime = -1.0f;  // seconds of the rest phase, motor and heater off
    int32_t Cycles = -1;     // how often run and rest phase repeat
    // The run phase's time starts once the plate is within the station's tolerance of
    // SetTem (after the ramp, when there is one).
    bool WaitTemp = false;
    // Degrees Celsius a minute at which the set temperature moves to SetTem; -1.0: none,
    // the step sets SetTem at once.
    float RampRate = -1.0f;

    // Whether the step needs the file version that carries WaitTemp and RampRate.
    bool UsesHold() const { return WaitTemp || RampRate != -1.0f; }
};

// One step of an overhead stirrer program.
struct OhSStepPrm {
    float RunTime = -1.0f;  // seconds
    int32_t SetSpeed = -1;  // rpm
    int32_t SetLevel = -1;  // numbered speed setting, 1 to 3
};
static_assert(sizeof(OhSStepPrm) == 12);

}  // namespace quorvel
