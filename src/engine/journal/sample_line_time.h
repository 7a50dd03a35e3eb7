#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

// Seconds since 1970 of an exported or journalled sample line, which starts with its local
// date and time ("2024/05/06,07:08:09,..."); -1 when the line does not start so.
int64_t SampleLineTime(const std::string& line);

}  // namespace quorvel
