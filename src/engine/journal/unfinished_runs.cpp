/*
 * Finds journals whose facts still say running and that were never reported. It counts their
 * sample lines and marks each one reported by rewriting its facts file. TakeUnfinishedRuns scans
 * the folder for facts files and parses each of them. For every match it calls CountJournalSamples
 * on the csv path named in the facts, and InstrumentOf picks the label to show.
 */
#include "engine/journal/unfinished_runs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/journal/run_journal.h"
#include "platform/atomic_file.h"
#include "platform/unique_fd.h"

namespace quorvel {

namespace {

// A facts file larger than 1 MiB is read as truncated and then skipped completely.
constexpr size_t kMaxFactsBytes = 1 << 20;

std::string InstrumentOf(const CJournalFacts& facts) {
    const std::string name = FactOf(facts, "instrument");
    if (!name.empty()) return name;
    const std::string model = FactOf(facts, "model_name");
    const std::string port = FactOf(facts, "port");
    // When only one of model and port is known, the model alone is returned, and it may be empty.
    if (model.empty() || port.empty()) return model;
    return model + " " + port;
}

}  // namespace

int64_t CountJournalSamples(const std::string& csvPath) {
    // The path comes from a file anyone may have edited: only a regular file is read.
    const CUniqueFd fd(open(csvPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    // With O_NONBLOCK a FIFO cannot block the open; anything that fails to open or is not a
    // regular file counts as 0 samples.
    if (!fd.IsOpen() || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    int64_t lines = 0;
    bool headerDone = false;
    // Starting at '\n' and tracking the last byte means an empty line, which is two newlines in a
    // row, is never counted.
    char previous = '\n';
    char chunk[65536];
    for (ssize_t n; (n = read(fd.Get(), chunk, sizeof chunk)) > 0;) {
        for (ssize_t i = 0; i < n; ++i) {
            if (chunk[i] == '\n') {
                // The first newline ends the header. For example, "h\na\n\nb\n" gives 2, and a
                // last line with no newline is not counted.
                if (headerDone && previous != '\n') ++lines;
                headerDone = true;
            }
            previous = chunk[i];
        }
    }
    return lines;
}

std::vector<CUnfinishedRun> TakeUnfinishedRuns(const std::string& folder) {
    std::vector<CUnfinishedRun> runs;
    std::error_code error;
    std::vector<std::string> factsFiles;
    // The error_code overloads turn an unreadable folder into an empty scan instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == CRunJournal::kFactsSuffix && entry.is_regular_file(error))
            factsFiles.push_back(entry.path().string());
    }
    // Sorted paths give a fixed order for reading and rewriting the files.
    std::sort(factsFiles.begin(), factsFiles.end());
    for (const std::string& path : factsFiles) {
        std::string text;
        bool truncated = false;
        if (ReadFileHead(path, kMaxFactsBytes, &text, &truncated) != 0 || truncated) continue;
        CJournalFacts facts = ParseFacts(text);
        // Finished journals and journals that were already reported are skipped and left
        // untouched.
        if (FactOf(facts, "state") != "running" || !FactOf(facts, "reported").empty()) continue;
        const std::string csv = FactOf(facts, "csv");
        runs.push_back(
            {csv, FactOf(facts, "started"), CountJournalSamples(csv), InstrumentOf(facts)});
        // Adding reported=yes and replacing the file keeps this run out of later calls.
        facts.emplace_back("reported", "yes");
        ReplaceFile(path, FactsText(facts));
    }
    // The started texts are compared as strings, so the "YYYY/MM/DD hh:mm:ss" form sorts oldest
    // first.
    std::sort(runs.begin(), runs.end(), [](const CUnfinishedRun& a, const CUnfinishedRun& b) {
        return a.started < b.started;
    });
    return runs;
}

}  // namespace quorvel
