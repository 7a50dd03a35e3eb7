/*
 * Maps locale names to one of two language ids. UserDefaultUiLanguage checks four variables in
 * order and takes the first non-empty entry of the first variable that has one. UiLanguageOfLocale
 * then tests that entry for a "zh" prefix.
 */
#include "platform/ui_language.h"

#include <cstdlib>

namespace quorvel {

namespace {

// First non-empty entry of a colon-separated list.
std::string_view FirstEntry(std::string_view list) {
    while (!list.empty()) {
        const size_t colon = list.find(':');
        const std::string_view entry = list.substr(0, colon);
        // ":zh_CN:en" skips the empty first entry and returns "zh_CN". "::" runs out and gives an
        // empty view.
        if (!entry.empty() || colon == std::string_view::npos) return entry;
        list.remove_prefix(colon + 1);
    }
    return {};
}

}  // namespace

uint16_t UiLanguageOfLocale(std::string_view locale) {
    const bool zh =
        locale.size() >= 2 && (locale[0] == 'z' || locale[0] == 'Z') &&
        (locale[1] == 'h' || locale[1] == 'H') &&
        (locale.size() == 2 || std::string_view("_-.@").find(locale[2]) != std::string_view::npos);
    return zh ? kUiLangChinese : kUiLangEnglish;
}

uint16_t UserDefaultUiLanguage() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        const std::string_view locale = FirstEntry(value);
        // A variable made only of colons gives an empty entry, and the search moves on to the next
        // variable.
        if (!locale.empty()) return UiLanguageOfLocale(locale);
    }
    return kUiLangEnglish;
}

}  // namespace quorvel
