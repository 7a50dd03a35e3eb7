#pragma once

#include <string>

namespace quorvel {

// The checks a panel runs on typed set values before it starts a run. Each returns 0 when
// the values are fine, or -1 with *message holding every complaint in the active language,
// separated by text 58 and closed by text 59.
int CheckSpeedValue(const std::string& text, int speed, int speedMin, int speedMax,
                    std::string* message);
int CheckTempValue(bool hasHeatMode, int heatMode, const std::string& text, float temp,
                   float tempMin, float tempMax, std::string* message);
int CheckTimeValues(const std::string& hoursText, const std::string& minutesText, float hours,
                    float minutes, float hoursMin, float hoursMax, float minutesMin,
                    float minutesMax, std::string* message);
int CheckLevelAndSpeedValues(bool hasLevel3, bool hasLevel2, int level, const std::string& text,
                             int speed, int speedMin, int speedMax, std::string* message);

}  // namespace quorvel
