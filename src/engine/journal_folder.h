#pragma once

#include <string>

namespace quorvel {

// Where run journals go, with a trailing '/': the folder "runs" beside the program. The
// one place that decides it.
std::string RunJournalFolder();

}  // namespace quorvel
