/*
 * Loads and stores the overhead stirrer's port and model through a CProfileFile on the settings
 * file in dir, both keys under kOverheadSection.
 */
#include "platform/overhead_choice.h"

#include <vector>

#include "platform/profile_file.h"
#include "platform/program_dir.h"
#include "platform/remembered_settings.h"

namespace quorvel {

namespace {

constexpr const char* kPortKey = "OS_Port";
constexpr const char* kModelKey = "OS_Model";
constexpr int32_t kModelCount = 6;

}  // namespace

COverheadChoice ReadOverheadChoice(const std::string& dir) {
    const CProfileFile file(dir + std::string(kSettingsFileName));
    COverheadChoice choice;
    choice.port = file.GetString(kOverheadSection, kPortKey, "");
    const int32_t model = file.GetInt(kOverheadSection, kModelKey, -1);
    // A stored model outside 0..kModelCount-1 reads as -1, the same as a missing key.
    choice.model = model >= 0 && model < kModelCount ? model : -1;
    return choice;
}

int WriteOverheadChoice(const std::string& dir, const COverheadChoice& choice) {
    // When EnsureDirectory reports failure the file is not touched. The model is stored as its
    // decimal text, -1 included.
    if (!EnsureDirectory(dir)) return kProfileNotWritten;
    CProfileFile file(dir + std::string(kSettingsFileName));
    const std::vector<CProfileEntry> entries{
        {kPortKey, choice.port},
        {kModelKey, std::to_string(choice.model)},
    };
    return file.WriteStrings(kOverheadSection, entries);
}

}  // namespace quorvel
