/*
 * Turns a soak's result into key=value lines and one pass/fail verdict. ReportSoak sums
 * CheckJournal's figures over every run's journal and derives resident-memory growth per hour from
 * the first-minute and final figures. It also compares thread and descriptor counts before and
 * after. PrintDifference uses Missing on both sorted listings to name what vanished and what
 * appeared.
 */
#include "soak_report.h"

#include <cstdio>

#include "journal_gaps.h"

namespace quorvel::soak {

namespace {

void Print(const char* key, int64_t value) {
    std::printf("%s=%lld\n", key, static_cast<long long>(value));
}

// Names what `before` had and `after` lacks, and the other way round, when they differ.
void PrintDifference(const char* key, const std::vector<std::string>& before,
                     const std::vector<std::string>& after) {
    const std::string gone = Missing(before, after);
    const std::string added = Missing(after, before);
    if (!gone.empty()) std::printf("%s_gone=%s\n", key, gone.c_str());
    if (!added.empty()) std::printf("%s_added=%s\n", key, added.c_str());
}

}  // namespace

bool ReportSoak(const COptions& options, const CSoakResult& result) {
    CJournalCheck total;
    for (const std::string& journal : result.journals) {
        const CJournalCheck c = CheckJournal(journal, result.faults);
        total.samples += c.samples;
        total.gaps += c.gaps;
        total.unexplainedGaps += c.unexplainedGaps;
        // A single journal that does not parse makes the total false.
        total.parses = total.parses && c.parses;
    }
    // The first minute is left out because growth is measured from firstMinute; for example, a
    // 61-minute soak gives 1 hour.
    const double hours = (options.minutes - 1.0) / 60.0;
    // firstMinute stays zero when the soak ended before a minute, and then growth counts as 0.
    const int64_t growth = result.firstMinute.residentBytes == 0
                               ? 0
                               : result.after.residentBytes - result.firstMinute.residentBytes;
    // For example, 3 MiB of growth over 61 minutes gives 3.00 per hour; soaks of a minute or less
    // give 0.
    const double perHour = hours > 0 ? static_cast<double>(growth) / (1 << 20) / hours : 0.0;
    // Short soaks: the allocator's first pages dominate, so a small absolute growth passes.
    const bool memoryOk = perHour <= 5.0 || growth <= (1 << 20);
    // Thread and descriptor counts must match exactly, and a soak with no samples at all fails.
    const bool pass = result.answers && total.parses && total.unexplainedGaps == 0 &&
                      result.failedRuns == 0 && memoryOk &&
                      result.after.Threads() == result.before.Threads() &&
                      result.after.OpenFiles() == result.before.OpenFiles() && total.samples > 0 &&
                      result.extraOk;
    std::printf("minutes=%.1f\n", options.minutes);
    Print("grace_seconds", options.graceSeconds);
    Print("faults_injected", static_cast<int64_t>(result.faults.size()));
    Print("runs", static_cast<int64_t>(result.journals.size()));
    Print("runs_failed", result.failedRuns);
    // Extra figures are printed in the driver's order; they affect the verdict only through
    // extraOk.
    for (const auto& [key, value] : result.extra)
        Print(key.c_str(), value);
    Print("samples", total.samples);
    Print("gaps", total.gaps);
    Print("gaps_outside_faults", total.unexplainedGaps);
    Print("journals_parse", total.parses ? 1 : 0);
    Print("answers", result.answers ? 1 : 0);
    Print("rss_after_first_minute_kib", result.firstMinute.residentBytes / 1024);
    Print("rss_end_kib", result.after.residentBytes / 1024);
    std::printf("rss_growth_mib_per_hour=%.2f\n", perHour);
    Print("threads_before", result.before.Threads());
    Print("threads_after", result.after.Threads());
    Print("fds_before", result.before.OpenFiles());
    Print("fds_after", result.after.OpenFiles());
    PrintDifference("threads", result.before.threadNames, result.after.threadNames);
    PrintDifference("fds", result.before.fileTargets, result.after.fileTargets);
    std::printf("journal_folder=%s\n", options.journal.c_str());
    std::printf("result=%s\n", pass ? "pass" : "fail");
    return pass;
}

}  // namespace quorvel::soak
