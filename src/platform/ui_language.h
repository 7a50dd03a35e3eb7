#pragma once

#include <cstdint>
#include <string_view>

namespace quorvel {

inline constexpr uint16_t kUiLangChinese = 2052;  // zh-CN
inline constexpr uint16_t kUiLangEnglish = 1033;  // en-US

// The language id of a locale name such as "zh_CN.UTF-8", "zh-TW" or "de_DE": 2052 for
// any Chinese locale, 1033 for everything else (an empty name included).
uint16_t UiLanguageOfLocale(std::string_view locale);

// The user's default user-interface language, from the first non-empty of LANGUAGE (a
// colon-separated list, of which the first entry counts), LC_ALL, LC_MESSAGES and LANG.
uint16_t UserDefaultUiLanguage();

}  // namespace quorvel
