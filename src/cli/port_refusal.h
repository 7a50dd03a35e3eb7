#pragma once

#include <string>

namespace quorvel::cli {

// Why a port could not be opened, in words an operator can act on.
std::string PortRefusalText(int error);

}  // namespace quorvel::cli
