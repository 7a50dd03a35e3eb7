#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvel {

// No program an operator builds comes near this size; a larger file is not a program, and
// reading it would only fill memory.
inline constexpr int64_t kMaxProgramFileBytes = 16 * 1024 * 1024;

// Reads a whole program file into *bytes. Only regular files are opened, so a directory, a
// device or a FIFO is refused without blocking and without side effects on the device.
// Returns 0; -1 for an empty path; -2 when the path is no readable regular file of at most
// kMaxProgramFileBytes.
int ReadProgramFile(const std::string& path, std::vector<uint8_t>* bytes);

// Creates or truncates the file and writes the bytes. Returns 0; -1 for an empty path; -2
// when the path cannot be created as a regular file; -3 when a write (or the final close)
// fails. A partly written file is left as it is.
int WriteProgramFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace quorvel
