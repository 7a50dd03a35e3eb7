#include "platform/station_settings.h"

#include <algorithm>

#include "platform/profile_file.h"
#include "platform/remembered_settings.h"

namespace quorvel {

namespace {

int ReadStationInt(const std::string& progDir, std::string_view key, int missing, int min,
                   int max) {
    const CProfileFile file(progDir + std::string(kSettingsFileName));
    return std::clamp(file.GetInt(kStationSection, key, missing), min, max);
}

}  // namespace

int ReadLinkGraceSeconds(const std::string& progDir) {
    return ReadStationInt(progDir, kLinkGraceKey, kDefaultLinkGraceSeconds, 0,
                          kMaxLinkGraceSeconds);
}

int ReadWaitToleranceTenths(const std::string& progDir) {
    return ReadStationInt(progDir, kWaitToleranceKey, kDefaultWaitToleranceTenths, 1, 500);
}

int ReadMaxWaitMinutes(const std::string& progDir) {
    return ReadStationInt(progDir, kMaxWaitKey, kDefaultMaxWaitMinutes, 0, 7 * 24 * 60);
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
