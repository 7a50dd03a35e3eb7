#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::soak {

// What this process holds now.
struct CProcessFigures {
    int64_t residentBytes = 0;
    std::vector<std::string> threadNames;  // sorted, so two figures can be compared
    // What each descriptor refers to, sorted; the listing's own descriptor among them.
    std::vector<std::string> fileTargets;

    int Threads() const { return static_cast<int>(threadNames.size()); }
    int OpenFiles() const { return static_cast<int>(fileTargets.size()) - 1; }
};

CProcessFigures MeasureProcess();

// The entries of `from` that `to` lacks, joined by commas (each as often as it is missing).
std::string Missing(const std::vector<std::string>& from, const std::vector<std::string>& to);

}  // namespace quorvel::soak
