/*
 * Reads the station's three numeric settings from the Station section of the settings file in the
 * program folder. Each read opens the file afresh and clamps the value to its range, so an
 * out-of-range value counts as the nearest limit.
 */
#include "platform/station_settings.h"

#include <algorithm>

#include "platform/profile_file.h"
#include "platform/remembered_settings.h"

namespace quorvel {

namespace {

int ReadStationInt(const std::string& progDir, std::string_view key, int missing, int min,
                   int max) {
    const CProfileFile file(progDir + std::string(kSettingsFileName));
    // For example, LinkGraceSeconds=-5 reads 0 and 100000 reads 86400. A missing key takes the
    // default before clamping.
    return std::clamp(file.GetInt(kStationSection, key, missing), min, max);
}

}  // namespace

int ReadLinkGraceSeconds(const std::string& progDir) {
    return ReadStationInt(progDir, kLinkGraceKey, kDefaultLinkGraceSeconds, 0,
                          kMaxLinkGraceSeconds);
}

int ReadWaitToleranceTenths(const std::string& progDir) {
    // The lower bound of 1 keeps a waiting step from needing an exact match.
    return ReadStationInt(progDir, kWaitToleranceKey, kDefaultWaitToleranceTenths, 1, 500);
}

int ReadMaxWaitMinutes(const std::string& progDir) {
    // 7 * 24 * 60 is 10080 minutes, one week.
    return ReadStationInt(progDir, kMaxWaitKey, kDefaultMaxWaitMinutes, 0, 7 * 24 * 60);
}

}  // namespace quorvel
