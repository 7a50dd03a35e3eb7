#pragma once

#include <cstddef>
#include <string>

namespace quorvel {

// Reads a whole regular file of at most maxBytes into *data. False for a missing or
// unreadable file, anything that is not a regular file (a folder, a pipe, a device: none
// of them can make the read block or run on), and a file larger than maxBytes.
bool ReadTableFile(const std::string& path, std::size_t maxBytes, std::string* data);

}  // namespace quorvel
