#pragma once

#include <cstdint>

namespace quorvel::soak {

// What this process holds now.
struct CProcessFigures {
    int64_t residentBytes = 0;
    int threads = 0;
    int openFiles = 0;
};

CProcessFigures MeasureProcess();

}  // namespace quorvel::soak
