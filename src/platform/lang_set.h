#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

inline constexpr std::string_view kLangSetFileName = "language.set";

// Reads the language choice from dir (the settings folder of FilePlaces, with its trailing '/') +
// "language.set": the first 4 bytes as a little-endian signed integer, bytes missing from a short
// file counting as 0; 0 read. When the file is missing (or is no regular file): the choice is 0
// (Chinese) if uiLangId is 2052, else 1 (English), the file is written with it, and the result is 2
// whether or not the write succeeded.
int ReadLangSet(const std::string& dir, uint16_t uiLangId, int32_t* choice);

// Stores the choice as exactly 4 little-endian bytes, replacing the file in one step.
// 0 written, -1 not written.
int WriteLangSet(const std::string& dir, int32_t choice);

}  // namespace quorvel
