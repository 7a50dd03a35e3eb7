#include "platform/station_settings.h"

#include <algorithm>

#include "platform/profile_file.h"
#include "platform/remembered_settings.h"

namespace quorvel {

int ReadLinkGraceSeconds(const std::string& progDir) {
    const CProfileFile file(progDir + std::string(kSettingsFileName));
    const int seconds = file.GetInt(kStationSection, kLinkGraceKey, kDefaultLinkGraceSeconds);
    return std::clamp(seconds, 0, kMaxLinkGraceSeconds);
}

}  // namespace quorvel
