#pragma once

#include <functional>
#include <string>

namespace quorvel {

// Tells the operator, one box per run, of the journals in folder whose run never ended
// (the station was killed or crashed): when it started, how many samples it holds and
// where it is, with a button that opens the folder through openFolder. Each is told once.
// Returns how many were told.
int ShowUnfinishedRuns(const std::string& folder,
                       const std::function<bool(const std::string&)>& openFolder);

}  // namespace quorvel
