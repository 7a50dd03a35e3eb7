#include "platform/remembered_settings.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/profile_file.h"

namespace quorvel {

namespace {

constexpr const char* kSetSpeed = "MS_SetSpeed";
constexpr const char* kTemCtrlMode = "MS_TemCtrlMode";
constexpr const char* kSetTimeHour = "MS_SetTimeHour";
constexpr const char* kSetTimeMin = "MS_SetTimeMin";
constexpr const char* kSetTem = "MS_SetTem";
constexpr const char* kProcFP = "MS_ProcFP";

bool IsDigit(std::string_view s, size_t i) {
    return i < s.size() && s[i] >= '0' && s[i] <= '9';
}

size_t SkipDigits(std::string_view s, size_t i) {
    while (IsDigit(s, i))
        ++i;
    return i;
}

// Length of the decimal number at the start of s (sign included); 0 when there is none.
size_t DecimalNumberLength(std::string_view s) {
    size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    const size_t intEnd = SkipDigits(s, i);
    size_t end = intEnd;
    size_t fractionDigits = 0;
    if (end < s.size() && s[end] == '.') {
        const size_t fractionEnd = SkipDigits(s, end + 1);
        fractionDigits = fractionEnd - end - 1;
        end = fractionEnd;
    }
    if (intEnd == i && fractionDigits == 0) return 0;
    if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
        size_t exp = end + 1;
        if (exp < s.size() && (s[exp] == '+' || s[exp] == '-')) ++exp;
        if (IsDigit(s, exp)) end = SkipDigits(s, exp);
    }
    return end;
}

std::string FormatInt(int32_t value) {
    return std::to_string(value);
}

}  // namespace

float ParseSetTem(std::string_view text) {
    if (text.empty()) return -1.0f;
    const size_t first = text.find_first_not_of(" \t\n\v\f\r");
    if (first == std::string_view::npos) return 0.0f;
    std::string_view number = text.substr(first);
    number = number.substr(0, DecimalNumberLength(number));
    if (number.empty()) return 0.0f;
    if (number.front() == '+') number.remove_prefix(1);  // from_chars takes no '+'
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc() || std::fabs(value) > std::numeric_limits<float>::max()) {
        return -1.0f;
    }
    return static_cast<float>(value);
}

std::string FormatSetTem(float temperature) {
    if (!std::isfinite(temperature)) return "-1";
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(temperature));
    return text;
}

CRememberedSettings ReadSettings(const std::string& progDir) {
    const CProfileFile file(progDir + std::string(kSettingsFileName));
    CRememberedSettings s;
    s.IniSetSpeed = file.GetInt(kSettingsSection, kSetSpeed, -1);
    s.IniTemCtrlMode = file.GetInt(kSettingsSection, kTemCtrlMode, 0);
    s.IniSetTimeHour = file.GetInt(kSettingsSection, kSetTimeHour, -1);
    s.IniSetTimeMin = file.GetInt(kSettingsSection, kSetTimeMin, -1);
    s.IniSetTem = ParseSetTem(file.GetString(kSettingsSection, kSetTem, ""));
    s.IniProcFP = file.GetString(kSettingsSection, kProcFP, "");
    return s;
}

int WriteSettings(const std::string& progDir, const CRememberedSettings& settings) {
    CProfileFile file(progDir + std::string(kSettingsFileName));
    const std::vector<CProfileEntry> entries{
        {kSetSpeed, FormatInt(settings.IniSetSpeed)},
        {kTemCtrlMode, FormatInt(settings.IniTemCtrlMode)},
        {kSetTimeHour, FormatInt(settings.IniSetTimeHour)},
        {kSetTimeMin, FormatInt(settings.IniSetTimeMin)},
        {kSetTem, FormatSetTem(settings.IniSetTem)},
        {kProcFP, settings.IniProcFP},
    };
    return file.WriteStrings(kSettingsSection, entries);
}

}  // namespace quorvel
