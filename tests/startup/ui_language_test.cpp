/*
 * Checks how a locale name, and the locale environment variables, choose one of two interface
 * language ids: 2052 or 1033. The first test passes names straight to UiLanguageOfLocale. The
 * second sets or clears LANGUAGE, LC_ALL, LC_MESSAGES and LANG for each case, then reads
 * UserDefaultUiLanguage.
 */
#include "platform/ui_language.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace quorvel {
namespace {

// The expected ids say that "zh" in any letter case gives 2052 when it stands alone or is followed
// by '_', '-', '.' or '@'. "zhx", "z", the "C" locale and the empty string fall back to 1033.
TEST(UiLanguage, ChineseLocalesGive2052) {
    const struct {
        const char* locale;
        uint16_t id;
    } cases[] = {
        {"zh_CN.UTF-8", 2052}, {"zh_TW", 2052},       {"zh", 2052},    {"ZH-cn", 2052},
        {"zh@pinyin", 2052},   {"en_US.UTF-8", 1033}, {"de_DE", 1033}, {"C", 1033},
        {"zhx", 1033},         {"z", 1033},           {"", 1033},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UiLanguageOfLocale(c.locale), c.id) << c.locale;
    }
}

// LANGUAGE is read as a colon-separated list whose empty entries are skipped. So ":zh_CN" gives
// 2052 even though LC_ALL is en_US, and ":" with an empty LC_MESSAGES falls through to LANG.
TEST(UiLanguage, FirstNonEmptyVariableDecides) {
    const struct {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        uint16_t id;
    } cases[] = {
        {"zh_CN:en_US", "en_US", "en_US", "en_US", 2052},
        {"en_US:zh_CN", "zh_CN", "zh_CN", "zh_CN", 1033},
        {":zh_CN", "en_US", nullptr, nullptr, 2052},  // the first entry that names one
        {"", "zh_CN.UTF-8", "en_US", "en_US", 2052},
        {":", nullptr, "", "zh_TW", 2052},
        {nullptr, nullptr, "zh_CN", "en_US", 2052},
        {nullptr, nullptr, nullptr, "de_DE", 1033},
        {nullptr, nullptr, nullptr, nullptr, 1033},
    };
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    for (const auto& c : cases) {
        const char* values[] = {c.language, c.lcAll, c.lcMessages, c.lang};
        // All four variables are set or cleared in every case, so no value is left over from the
        // case before.
        for (int i = 0; i < 4; ++i) {
            if (values[i] == nullptr) {
                unsetenv(names[i]);
            } else {
                setenv(names[i], values[i], 1);
            }
        }
        EXPECT_EQ(UserDefaultUiLanguage(), c.id)
            << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-");
    }
}

}  // namespace
}  // namespace quorvel
