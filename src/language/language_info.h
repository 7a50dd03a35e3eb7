#pragma once

#include <cstdint>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "language/text_table.h"

namespace quorvel {

// The language service: every operator text by its integer id, in Chinese (0) or
// English (1). Texts are UTF-8. The texts are built into the program from
// resources/language/language.csv; InitLanguageText lets an edited copy of that file
// beside the program replace them.
//
// Any number of threads may read texts at once. Loading the table and changing
// `language` are writes: the UI thread does them, at start-up and on a language switch.
class CLanguageInfo {
public:
    // The single instance; null would mean the service failed to initialise.
    static CLanguageInfo* GetInstance();
    // Releases the instance; a later GetInstance() builds a fresh one.
    static void CleanUp();

    // Holds the built-in texts.
    CLanguageInfo();

    // The language choice: 0 Chinese, 1 English (any other value counts as English).
    int32_t language = 0;

    // Loads the text table from a UTF-8 file; a missing or unreadable file, or a missing
    // row, leaves the built-in texts in place. Texts of an earlier load are dropped.
    // 0 loaded, -1 not loaded (no file, not a regular file, larger than 1 MiB, or no
    // usable row in it).
    int InitLanguageText(const std::string& path);

    // The text of id in the active language; empty for an id without a text.
    std::string GetText(int id) const;
    // The text of id in lang (0 Chinese, any other value English), whatever is active.
    std::string GetText(int id, int lang) const;
    bool IsChinese() const;
    bool IsEnglish() const;

private:
    mutable std::shared_mutex lock_;
    CTextTable table_;
};

// A value for a placeholder of a format text.
using CTextArg = std::variant<int, double, std::string>;

// Fills the printf-style placeholders of a format text taken from the table (%d, %f,
// %.1f, %s, %%) with the given values, one after the other. Never passes table text to
// printf: a placeholder without a value, or one it does not know, is kept as it stands.
// Values convert to what the placeholder asks for: a double is rounded for %d, an int
// widened for %f, a text that holds a number is formatted as that number and any other
// text is shown as it is. Values left over are ignored. Also known: %i, %ld, %lf,
// %.Nlf; precisions above 15 and widths are not, so no placeholder can blow up the text.
std::string FormatText(std::string_view format, const std::vector<CTextArg>& args);

}  // namespace quorvel
