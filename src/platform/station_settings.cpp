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

CRemoteSettings ReadRemoteSettings(const std::string& progDir) {
    const CProfileFile file(progDir + std::string(kSettingsFileName));
    CRemoteSettings settings;
    settings.on = file.GetInt(kStationSection, kRemoteControlKey, 0) != 0;
    const int port = file.GetInt(kStationSection, kRemotePortKey, kDefaultRemotePort);
    settings.port = port >= 1 && port <= 65535 ? port : kDefaultRemotePort;
    return settings;
}

int WriteRemoteSettings(const std::string& progDir, const CRemoteSettings& settings) {
    CProfileFile file(progDir + std::string(kSettingsFileName));
    const std::string on = settings.on ? "1" : "0";
    const std::string port = std::to_string(settings.port);
    const CProfileEntry entries[] = {{std::string(kRemoteControlKey), on},
                                     {std::string(kRemotePortKey), port}};
    return file.WriteStrings(kStationSection, entries) == 0 ? 0 : -1;
}

}  // namespace quorvel
