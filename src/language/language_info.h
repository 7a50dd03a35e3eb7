#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvel {

// The language service: every operator text by its integer id, in Chinese (0) or
// English (1). Texts are UTF-8.
class CLanguageInfo {
public:
    // The single instance; null would mean the service failed to initialise.
    static CLanguageInfo* GetInstance();
    // Releases the instance; a later GetInstance() builds a fresh one.
    static void CleanUp();

    // The language choice: 0 Chinese, 1 English (any other value counts as English).
    int32_t language = 0;

    // Loads the text table from a UTF-8 file; a missing or unreadable file, or a missing
    // row, leaves the built-in texts in place. 0 loaded, -1 not loaded.
    int InitLanguageText(const std::string& path);

    std::string GetText(int id) const;
    std::string GetText(int id, int lang) const;
    bool IsChinese() const;
    bool IsEnglish() const;
};

// A value for a placeholder of a format text.
using CTextArg = std::variant<int, double, std::string>;

// Fills the printf-style placeholders of a format text taken from the table (%d, %f,
// %.1f, %s, %%) with the given values, one after the other. Never passes table text to
// printf: a placeholder without a value, or one it does not know, is kept as it stands.
std::string FormatText(std::string_view format, const std::vector<CTextArg>& args);

}  // namespace quorvel
