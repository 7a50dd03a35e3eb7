#pragma once

#include <string>

namespace quorvel {

class COhSInstru;

// The name of a speed level as the overhead panel shows it; empty on B-set instruments and
// for levels the model does not have.
std::string OhsLevelName(const COhSInstru& instrument, int level);
// The level a name stands for, in either language; -1 when none.
int OhsLevelOfName(const COhSInstru& instrument, const std::string& name);

}  // namespace quorvel
