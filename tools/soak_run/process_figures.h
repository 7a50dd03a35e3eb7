#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::soak {

// What this process holds now.
struct CProcessFigures {
    int64_t residentBytes = 0;
    int threads = 0;
    int openFiles = 0;
    std::vector<std::string> threadNames;  // sorted, so two figures can be compared
    std::vector<std::string> fileTargets;  // what each descriptor refers to, sorted
};

CProcessFigures MeasureProcess();

// The entries of `from` that `to` lacks, joined by commas (each as often as it is missing).
std::string Missing(const std::vector<std::string>& from, const std::vector<std::string>& to);

}  // namespace quorvel::soak
