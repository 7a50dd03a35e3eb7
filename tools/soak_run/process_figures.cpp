/*
 * Reads this process's resident memory, thread names and open-descriptor targets from /proc/self,
 * and compares two such listings. MeasureProcess fills a CProcessFigures through EntriesOf, which
 * describes each entry of a /proc folder with ThreadName or FileTarget. Missing then gives the
 * difference between two of these sorted listings.
 */
#include "process_figures.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace quorvel::soak {

namespace {

// The entries of a /proc folder, each turned into a text by `describe`, sorted.
template <typename Describe>
std::vector<std::string> EntriesOf(const char* folder, Describe describe) {
    std::vector<std::string> entries;
    // The error_code overloads never throw: a folder that cannot be opened gives an empty list,
    // and a failed step ends the loop with the entries read so far.
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        entries.push_back(describe(it->path()));
    }
    // Sorting is required, because Missing hands these vectors to std::set_difference.
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string ThreadName(const std::filesystem::path& task) {
    std::ifstream comm(task / "comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

std::string FileTarget(const std::filesystem::path& fd) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(fd, error);
    // A descriptor whose link cannot be read, such as one closed after it was listed, still counts
    // as one entry.
    return error ? std::string("?") : target.string();
}

}  // namespace

CProcessFigures MeasureProcess() {
    CProcessFigures figures;
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0, resident = 0;
    statm >> size >> resident;
    // The second statm field is resident pages; for example, 1000 pages of 4096 bytes give
    // 4096000.
    figures.residentBytes = resident * sysconf(_SC_PAGESIZE);
    figures.threadNames = EntriesOf("/proc/self/task", ThreadName);
    figures.fileTargets = EntriesOf("/proc/self/fd", FileTarget);
    return figures;
}

std::string Missing(const std::vector<std::string>& from, const std::vector<std::string>& to) {
    std::vector<std::string> missing;
    std::set_difference(from.begin(), from.end(), to.begin(), to.end(),
                        std::back_inserter(missing));
    std::string joined;
    for (const std::string& entry : missing)
        joined += (joined.empty() ? "" : ",") + entry;
    return joined;
}

}  // namespace quorvel::soak
