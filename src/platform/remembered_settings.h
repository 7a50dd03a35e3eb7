#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

inline constexpr std::string_view kSettingsFileName = "SoftParameter.ini";
inline constexpr std::string_view kSettingsSection = "MagnetStir";

// The operator's last set values of the magnetic stirrer panel, remembered across runs in
// "SoftParameter.ini" in the settings folder. A negative number means "no value": the
// panel shows an empty field for it.
struct CRememberedSettings {
    int32_t IniSetSpeed = -1;    // rpm
    int32_t IniTemCtrlMode = 0;  // heating mode
    float IniSetTem = -1.0f;     // degrees Celsius
    int32_t IniSetTimeHour = -1;
    int32_t IniSetTimeMin = -1;
    std::string IniProcFP;  // written back exactly as it was read
};

// Reads the six keys of dir (the settings folder of FilePlaces, with its trailing '/') +
// "SoftParameter.ini". Missing keys, and a missing or unreadable file, give the defaults above.
// section: another magnetic stirrer's own section instead.
CRememberedSettings ReadSettings(const std::string& dir,
                                 std::string_view section = kSettingsSection);

// Writes the six keys in one replacement of the file, keeping the rest of it: the four
// integers as "%d", the temperature as "%.1f", "MS_ProcFP" as it is. 0 written, otherwise
// a kProfile... code of profile_file.h and the file is unchanged.
int WriteSettings(const std::string& dir, const CRememberedSettings& settings,
                  std::string_view section = kSettingsSection);

// The temperature text as _wtof converts it: blanks, sign, digits, point, digits, exponent,
// up to the first other character; no number at the start reads 0.0, an empty text -1.0.
// A value beyond the range of a float also reads -1.0 (no value).
float ParseSetTem(std::string_view text);
// "%.1f", as the operator types it; a value that is negative or not finite is stored as
// "-1" (no value). Files written with whole degrees read as before.
std::string FormatSetTem(float temperature);

}  // namespace quorvel
