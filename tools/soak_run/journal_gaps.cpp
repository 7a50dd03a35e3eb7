/*
 * Reads a journal export, counting samples and the gaps longer than kMaxStepSeconds between
 * consecutive stamps. A gap is counted as unexplained when no fault window accounts for it.
 */
#include "journal_gaps.h"

#include <fstream>

#include "engine/journal/sample_line_time.h"

namespace quorvel::soak {

namespace {

bool Explained(int64_t lastSample, int64_t nextSample, const std::vector<CFaultWindow>& faults) {
    for (const CFaultWindow& f : faults) {
        // A window still open (to 0) is taken to last until the sample after the gap.
        const int64_t to = f.to == 0 ? nextSample : f.to;
        // For example, last sample 100, fault 103 to 150, next sample 160: 103 ≤ 104 and 160 ≤
        // 162, so the gap is explained.
        if (f.from <= lastSample + kMaxStepSeconds && nextSample <= to + kRecoverySeconds)
            return true;
    }
    return false;
}

}  // namespace

CJournalCheck CheckJournal(const std::string& csvPath, const std::vector<CFaultWindow>& faults) {
    CJournalCheck check;
    std::ifstream in(csvPath);
    std::string line;
    std::getline(in, line);  // the header
    int64_t last = -1;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const int64_t when = SampleLineTime(line);
        // An unreadable line is flagged but neither counted nor used as last.
        if (when < 0) {
            check.parses = false;
            continue;
        }
        ++check.samples;
        if (last >= 0 && when - last > kMaxStepSeconds) {
            ++check.gaps;
            if (!Explained(last, when, faults)) ++check.unexplainedGaps;
        }
        last = when;
    }
    return check;
}

}  // namespace quorvel::soak
