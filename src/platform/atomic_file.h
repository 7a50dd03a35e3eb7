#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

// Reads at most maxBytes of a regular file into *out. 0 read (*truncated tells whether the
// file holds more), otherwise the errno value (ENOENT: no such file; EISDIR or EINVAL:
// not a regular file). A hostile file can never make this read more than maxBytes.
int ReadFileHead(const std::string& path, size_t maxBytes, std::string* out, bool* truncated);

// Replaces the file's contents: the bytes go to a new file in the same folder, which is
// flushed to disk and then renamed over the old one, so a crash leaves either the old
// file or the new one, never half of one. An existing file keeps its permissions.
// 0 written, -1 nothing changed.
int ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace quorvel
