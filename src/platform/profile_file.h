#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace quorvel {

// Results of the writing calls.
inline constexpr int kProfileWritten = 0;
inline constexpr int kProfileNotWritten = -1;  // file unreadable or not replaceable; unchanged
inline constexpr int kProfileBadEntry = -2;    // a name or value the format cannot hold
inline constexpr int kProfileTooLarge = -3;    // the file is larger than kMaxBytes; unchanged

struct CProfileEntry {
    std::string key;
    std::string value;
};

// A settings file in the Windows profile format (see profile_text.h for how it is read).
// Every call reads the file afresh, as the Windows calls do. A missing or unreadable file
// reads as defaults. Only the first kMaxBytes are read: a larger file is hostile, its
// first 4 MiB are used for reading, and it is never rewritten (which would lose the rest).
class CProfileFile {
public:
    static constexpr size_t kMaxBytes = 4u << 20;
    static constexpr int kMaxValueChars = 1023;

    explicit CProfileFile(std::string path) : path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

    // GetPrivateProfileIntW: a missing key or an empty value gives defaultValue, otherwise
    // the leading number of the value (0 when it starts with none).
    int32_t GetInt(std::string_view section, std::string_view key, int32_t defaultValue) const;
    // GetPrivateProfileStringW: the value with blanks and one pair of quotes removed, at most
    // maxChars characters; defaultValue, cleaned the same way, when the key is missing.
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, int maxChars = kMaxValueChars) const;

    // WritePrivateProfileStringW: sets one key and keeps every other line of the file as it
    // stands; the section is added at the end when missing, the file created when missing.
    // The file is replaced in one step, never left half written.
    int WriteString(std::string_view section, std::string_view key, std::string_view value);
    // Several keys of one section in one replacement of the file, in the given order.
    int WriteStrings(std::string_view section, std::span<const CProfileEntry> entries);
    // Drops the first section of that name with its keys (WritePrivateProfileStringW with no
    // key); a missing section leaves the file as it is.
    int RemoveSection(std::string_view section);

private:
    std::string ReadText() const;
    // Replaces the file with change(its text); change gets "" for a missing file.
    int Rewrite(const std::function<std::string(const std::string&)>& change);

    std::string path_;
};

}  // namespace quorvel
