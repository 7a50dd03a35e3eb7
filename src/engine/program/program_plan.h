#pragma once

#include <cstdint>
#include <vector>

#include "engine/program/node_list.h"
#include "engine/program/program_position.h"
#include "engine/program/step_prm.h"

namespace quorvel {

// The time a program worker spends on one step: run and rest phase per cycle, in whole
// seconds (the ticks it counts). A step of no cycles is skipped.
struct CStepTiming {
    int64_t runS = 0;
    int64_t restS = 0;
    int64_t cycles = 0;
    // Magnetic: the run time first waits for the temperature; then rampS is the ramp's
    // length before it (as far as it is known before the run: a first step ramps from the
    // plate's temperature of the moment, counted as none).
    bool waits = false;
    int64_t rampS = 0;
    int32_t tempTenths = 0;  // the step's set temperature
};

// A program as the worker will walk it, with the worker's fixed pauses.
struct CProgramPlan {
    std::vector<CStepTiming> steps;
    int64_t afterCycleMs = 0;    // after every cycle
    int64_t betweenStepsMs = 0;  // after every step but the last, skipped ones too
    bool hasCycles = true;       // magnetic: cycles and rest phases; overhead: one run phase
};

CProgramPlan MagProgramPlan(const CNodeList<MagStepPrm>& steps, bool hasStir, bool hasHeat = true);
CProgramPlan OhsProgramPlan(const CNodeList<OhSStepPrm>& steps, bool hasStir, bool setB);

// The predicted duration of the whole program in milliseconds: the phases' ticks at one a
// second plus the fixed pauses (the commands' own time is left out). Sums that would
// overflow stay at INT64_MAX.
int64_t ProgramDurationMs(const CProgramPlan& plan);
// Whether a step from the 1-based `step` on waits for its temperature: the program's end
// is then only the earliest it can be.
bool WaitsFrom(const CProgramPlan& plan, int32_t step = 1);
// What the program takes after the phase at `at` has ended; 0 for a position outside it.
int64_t MsAfterPhase(const CProgramPlan& plan, const CProgPosition& at);

}  // namespace quorvel
