#include "process_figures.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace quorvel::soak {

namespace {

int EntriesOf(const char* folder) {
    int n = 0;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        ++n;
    }
    return n;
}

}  // namespace

CProcessFigures MeasureProcess() {
    CProcessFigures figures;
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0, resident = 0;
    statm >> size >> resident;
    figures.residentBytes = resident * sysconf(_SC_PAGESIZE);
    figures.threads = EntriesOf("/proc/self/task");
    figures.openFiles = EntriesOf("/proc/self/fd") - 1;  // the listing's own
    return figures;
}

}  // namespace quorvel::soak
