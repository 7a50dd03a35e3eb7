#pragma once

#include <string>

namespace quorvel {

// Where run journals go, with a trailing '/': as the station's file places decide (the
// folder "runs" beside a portable copy, else the XDG state folder).
std::string RunJournalFolder();

}  // namespace quorvel
