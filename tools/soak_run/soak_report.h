#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fault_schedule.h"
#include "process_figures.h"
#include "soak_options.h"

namespace quorvel::soak {

// What a soak saw; ReportSoak checks it.
struct CSoakResult {
    std::vector<CFaultWindow> faults;
    std::vector<std::string> journals;  // of every run, in order
    int failedRuns = 0;
    bool answers = false;  // the instrument answers the station at the end
    // Further figures of the driver, printed as they are, and whether its own checks passed.
    std::vector<std::pair<std::string, int64_t>> extra;
    bool extraOk = true;
    CProcessFigures before;       // before the first run
    CProcessFigures firstMinute;  // after the first minute; zero when the soak was shorter
    CProcessFigures after;        // once every run ended
};

// Checks the journals against the faults and the process figures, prints the key=value
// lines and "result=pass" or "result=fail"; true when every check passed.
bool ReportSoak(const COptions& options, const CSoakResult& result);

}  // namespace quorvel::soak
