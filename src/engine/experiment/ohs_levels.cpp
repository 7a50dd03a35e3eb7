/*
 * Maps overhead speed levels to their shown names and back, using language text ids chosen by the
 * model's level count.
 */
#include "engine/experiment/ohs_levels.h"

#include "device/ohs_instru.h"
#include "language/language_info.h"

namespace quorvel {

namespace {

int LevelTextId(const COhSInstru& instrument, int level) {
    // B-set instruments have no level names, so every level gives id 0.
    if (instrument.cmdSetB) return 0;
    // With three levels, levels 1 to 3 give ids 186 to 188. Otherwise levels 1 and 2 give 189 and
    // 190. Any other level gives 0, which means no name.
    if (instrument.hasLevel3) return level >= 1 && level <= 3 ? 185 + level : 0;
    return level >= 1 && level <= 2 ? 188 + level : 0;
}

}  // namespace

std::string OhsLevelName(const COhSInstru& instrument, int level) {
    const int id = LevelTextId(instrument, level);
    return id == 0 ? std::string() : CLanguageInfo::GetInstance()->GetText(id);
}

int OhsLevelOfName(const COhSInstru& instrument, const std::string& name) {
    if (instrument.cmdSetB || name.empty()) return -1;
    const CLanguageInfo* texts = CLanguageInfo::GetInstance();
    for (int level = 1; level <= 3; ++level) {
        const int id = LevelTextId(instrument, level);
        // The name is compared with the text in both languages, so a name typed in either one
        // finds its level.
        if (id != 0 && (texts->GetText(id, 0) == name || texts->GetText(id, 1) == name))
            return level;
    }
    return -1;
}

}  // namespace quorvel
