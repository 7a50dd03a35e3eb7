#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

// A journal whose run never ended: the station or the tool was killed or crashed.
struct CUnfinishedRun {
    std::string csvPath;
    std::string started;  // "2024/03/07 09:05:01"
    int64_t samples = 0;
    // Which instrument ran it: its name, else its model and port; empty for journals that
    // do not say.
    std::string instrument;
};

// The unfinished journals in folder that were not reported before, oldest first; each is
// marked as reported in its facts file, so it is reported once. Nothing is deleted.
std::vector<CUnfinishedRun> TakeUnfinishedRuns(const std::string& folder);

// Sample lines of a journal: its lines after the header that are not empty.
int64_t CountJournalSamples(const std::string& csvPath);

}  // namespace quorvel
