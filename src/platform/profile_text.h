#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The text of a Windows profile file: "[section]" headers and "key=value" lines, read the
// way Windows reads them. Section and key names compare without regard to ASCII case,
// blanks around names and values do not count, lines end with CRLF, LF or CR, and only
// the first section of a name is used. A line that is neither a header nor holds '='
// (a comment, a key without value) is kept but names nothing; so is a '[' line without
// ']'. A UTF-8 byte-order mark at the start is skipped. Values are bytes: text in another
// encoding passes through unchanged.

// The value of key in the first section of that name, blanks around it removed; nullopt
// when the section or the key is missing.
std::optional<std::string_view> FindProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key);

// What the reading call hands back for a found value: one pair of matching surrounding
// quotes (' or ") removed, cut at a NUL byte, then at most maxChars characters counted as
// UTF-16 units (a character is never split).
std::string_view CleanProfileValue(std::string_view value, int maxChars);

// The leading-number parse of integer keys: optional blanks, an optional sign, then the
// decimal digits up to the first other character; no digits reads as 0. Like Windows,
// the value wraps modulo 2^32 instead of overflowing.
int32_t ParseProfileInt(std::string_view value);

// Whether the format can hold the entry: non-empty names, no line break or NUL anywhere,
// no '=' in the key and no '[' at its start (either would change what the line means).
bool IsWritableProfileEntry(std::string_view section, std::string_view key, std::string_view value);

// The text with key set to value, every other byte kept as it stands: the key's line in
// the first section of that name gets the new value (the spelling of the name and the
// blanks around '=' stay); a missing key goes right after the section's last header or
// key line; a missing section is added at the end. New lines use the text's own line end
// (CRLF in an empty text). The entry must be writable (IsWritableProfileEntry).
std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value);

// The text without the first section of that name: its header and every line up to the
// next header go; every other byte stays.
std::string RemoveProfileSection(std::string_view text, std::string_view section);

}  // namespace quorvel
