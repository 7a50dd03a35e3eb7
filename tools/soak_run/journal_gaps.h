#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fault_schedule.h"

namespace quorvel::soak {

struct CJournalCheck {
    int64_t samples = 0;
    int64_t gaps = 0;             // more than kMaxStepSeconds between two samples
    int64_t unexplainedGaps = 0;  // gaps that no injected fault covers
    bool parses = true;           // every line is a sample line of the export's format
};

// The program's own 2.5 s pause between steps reads as 3 or 4 s with whole-second stamps.
inline constexpr int64_t kMaxStepSeconds = 4;
// How long after a fault ends the run may take to come back (retry cadence, handshake,
// the set values sent again, a slow reply still on its way).
inline constexpr int64_t kRecoverySeconds = 12;

// Reads a journal and checks its samples against the injected faults.
CJournalCheck CheckJournal(const std::string& csvPath, const std::vector<CFaultWindow>& faults);

}  // namespace quorvel::soak
