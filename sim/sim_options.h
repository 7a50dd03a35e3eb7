#pragma once

#include <string>
#include <vector>

#include "mag_sim_model.h"

namespace quorvel::sim {

// The command line of quorvel-sim.
struct CSimCommandLine {
    std::string family = "magnetic";
    int model = 9;
    bool modelGiven = false;
    bool pace = false;
    double timeScale = 1.0;
    double heatLagSeconds = 60.0;  // the magnetic plate's time constant
    std::string linkPath;
    std::string transcriptPath;
    std::vector<std::string> faults;
    CMagSimTuning tuning;
    bool help = false;
};

// Empty on success, otherwise what was wrong with the arguments.
std::string ParseSimCommandLine(int argc, const char* const* argv, CSimCommandLine* out);
const char* SimUsage();

}  // namespace quorvel::sim
