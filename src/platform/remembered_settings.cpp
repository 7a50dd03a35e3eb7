/*
 * Loads and stores the stirrer panel's remembered values as six keys of one section of the
 * settings file, through CProfileFile. ReadSettings reads each key with a default and passes the
 * temperature text through ParseSetTem. WriteSettings first makes sure the folder exists, then
 * formats all six values and hands them to WriteStrings in a single call. ParseSetTem and
 * FormatSetTem are the two halves of the temperature's round trip.
 */
#include "platform/remembered_settings.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/number_text.h"
#include "platform/profile_file.h"
#include "platform/program_dir.h"

namespace quorvel {

namespace {

constexpr const char* kSetSpeed = "MS_SetSpeed";
constexpr const char* kTemCtrlMode = "MS_TemCtrlMode";
constexpr const char* kSetTimeHour = "MS_SetTimeHour";
constexpr const char* kSetTimeMin = "MS_SetTimeMin";
constexpr const char* kSetTem = "MS_SetTem";
constexpr const char* kProcFP = "MS_ProcFP";

std::string FormatInt(int32_t value) {
    return std::to_string(value);
}

}  // namespace

float ParseSetTem(std::string_view text) {
    if (text.empty()) return -1.0f;
    const double value = LeadingDecimal(text);
    // LeadingDecimal gives a double, so text such as "1e300" does not fit a float; it reads -1.0
    // (no value) instead of turning into infinity.
    if (std::fabs(value) > std::numeric_limits<float>::max()) return -1.0f;
    return static_cast<float>(value);
}

std::string FormatSetTem(float temperature) {
    // For a negative or non-finite value this writes "-1", which ParseSetTem reads back as -1.0. A
    // value of 40.0f is written as "40.0".
    if (!std::isfinite(temperature) || temperature < 0) return "-1";
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(temperature));
    return text;
}

CRememberedSettings ReadSettings(const std::string& dir, std::string_view section) {
    const CProfileFile file(dir + std::string(kSettingsFileName));
    CRememberedSettings s;
    // These defaults match the struct's own, so a missing key leaves the field as a fresh
    // CRememberedSettings would have it.
    s.IniSetSpeed = file.GetInt(section, kSetSpeed, -1);
    s.IniTemCtrlMode = file.GetInt(section, kTemCtrlMode, 0);
    s.IniSetTimeHour = file.GetInt(section, kSetTimeHour, -1);
    s.IniSetTimeMin = file.GetInt(section, kSetTimeMin, -1);
    s.IniSetTem = ParseSetTem(file.GetString(section, kSetTem, ""));
    s.IniProcFP = file.GetString(section, kProcFP, "");
    return s;
}

int WriteSettings(const std::string& dir, const CRememberedSettings& settings,
                  std::string_view section) {
    // When the folder cannot be made, nothing is written and the file stays as it was.
    if (!EnsureDirectory(dir)) return kProfileNotWritten;
    CProfileFile file(dir + std::string(kSettingsFileName));
    const std::vector<CProfileEntry> entries{
        {kSetSpeed, FormatInt(settings.IniSetSpeed)},
        {kTemCtrlMode, FormatInt(settings.IniTemCtrlMode)},
        {kSetTimeHour, FormatInt(settings.IniSetTimeHour)},
        {kSetTimeMin, FormatInt(settings.IniSetTimeMin)},
        {kSetTem, FormatSetTem(settings.IniSetTem)},
        {kProcFP, settings.IniProcFP},
    };
    // The result is WriteStrings's code as it stands: 0, or a kProfile... failure.
    return file.WriteStrings(section, entries);
}

}  // namespace quorvel
