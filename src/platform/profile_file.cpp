/*
 * Reads and rewrites one settings file through CProfileFile, leaving the parsing and editing of
 * its text to the profile_text functions. Each Get reads the file anew through ReadText. Every
 * write goes through Rewrite, which reads the whole file, applies a change to its text and
 * replaces the file only when the text differs.
 */
#include "platform/profile_file.h"

#include <cerrno>
#include <optional>

#include "platform/atomic_file.h"
#include "platform/profile_text.h"

namespace quorvel {

// GetPrivateProfileIntW reads the value through a buffer of 30 characters.
constexpr int kIntChars = 29;

std::string CProfileFile::ReadText() const {
    std::string text;
    bool truncated = false;
    if (ReadFileHead(path_, kMaxBytes, &text, &truncated) != 0) return {};
    // A line cut by the limit would read as a wrong value: leave it out.
    if (truncated) text.resize(text.find_last_of("\r\n") + 1);
    return text;
}

int32_t CProfileFile::GetInt(std::string_view section, std::string_view key,
                             int32_t defaultValue) const {
    const std::string text = ReadText();
    const std::optional<std::string_view> value = FindProfileValue(text, section, key);
    if (!value) return defaultValue;
    const std::string_view clean = CleanProfileValue(*value, kIntChars);
    // A value that is empty once cleaned, such as a pair of empty quotes, gives defaultValue as if
    // the key were missing.
    return clean.empty() ? defaultValue : ParseProfileInt(clean);
}

std::string CProfileFile::GetString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, int maxChars) const {
    const std::string text = ReadText();
    const std::optional<std::string_view> value = FindProfileValue(text, section, key);
    if (!value) return std::string(CleanProfileValue(defaultValue, maxChars));
    return std::string(CleanProfileValue(*value, maxChars));
}

int CProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    const CProfileEntry entry{std::string(key), std::string(value)};
    return WriteStrings(section, std::span(&entry, 1));
}

int CProfileFile::WriteStrings(std::string_view section, std::span<const CProfileEntry> entries) {
    // Every entry is checked before anything is written, so one bad entry leaves the file as it
    // stands.
    for (const CProfileEntry& entry : entries) {
        if (!IsWritableProfileEntry(section, entry.key, entry.value)) return kProfileBadEntry;
    }
    return Rewrite([&](const std::string& old) {
        std::string text = old;
        for (const CProfileEntry& entry : entries)
            text = SetProfileValue(text, section, entry.key, entry.value);
        return text;
    });
}

int CProfileFile::RemoveSection(std::string_view section) {
    return Rewrite([&](const std::string& old) { return RemoveProfileSection(old, section); });
}

int CProfileFile::Rewrite(const std::function<std::string(const std::string&)>& change) {
    std::string old;
    bool truncated = false;
    const int error = ReadFileHead(path_, kMaxBytes, &old, &truncated);
    // A missing file reads as "", so the first write creates it; any other read error stops the
    // write.
    if (error != 0 && error != ENOENT) return kProfileNotWritten;
    if (truncated) return kProfileTooLarge;
    const std::string text = change(old);
    // An unchanged text is not written again and still counts as written.
    if (text == old) return kProfileWritten;
    return ReplaceFile(path_, text) == 0 ? kProfileWritten : kProfileNotWritten;
}

}  // namespace quorvel
