#include "journal_gaps.h"

#include <cstdio>
#include <ctime>
#include <fstream>

namespace quorvel::soak {

namespace {

// Seconds since 1970 of a "2024/05/06,07:08:09," line start (local time); -1 if unreadable.
int64_t TimeOfLine(const std::string& line) {
    std::tm t{};
    char comma1 = 0, comma2 = 0;
    if (std::sscanf(line.c_str(), "%4d/%2d/%2d%c%2d:%2d:%2d%c", &t.tm_year, &t.tm_mon, &t.tm_mday,
                    &comma1, &t.tm_hour, &t.tm_min, &t.tm_sec, &comma2) != 8 ||
        comma1 != ',' || comma2 != ',') {
        return -1;
    }
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
}

bool Explained(int64_t lastSample, int64_t nextSample, const std::vector<CFaultWindow>& faults) {
    for (const CFaultWindow& f : faults) {
        const int64_t to = f.to == 0 ? nextSample : f.to;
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
        const int64_t when = TimeOfLine(line);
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
