#pragma once

#include <string>

namespace quorvel {

// Error record of an instrument; set at construction and never changed afterwards.
struct CMagInstruErr {
    int errorCode = -1;
    std::string errorText1;
    std::string errorText2;
    std::string errorText3;
};

struct COhSInstruErr {
    int errorCode = -1;
    std::string errorText1;
    std::string errorText2;
    std::string errorText3;
};

// Per-model ranges of a magnetic stirrer's set values (-1: the model lacks the function).
struct CMagEepDt {
    int speedMin = 100;
    int speedMax = 1500;
    int speedGrain = 1;
    float tempMin = 25.0f;
    float tempMax = 340.0f;
    float tempGrain = 1.0f;
    float hoursMin = 0.0f;
    float hoursMax = 99.0f;
    float minutesMin = 0.0f;
    float minutesMax = 59.0f;
    int modelIndex = -1;
};

struct COhSEepDt {
    int speedMin = -1;
    int speedMax = -1;
    int level1SpeedMin = 10;
    int level1SpeedMax = 400;
    int level2SpeedMin = 50;
    int level2SpeedMax = 2000;
    float hoursMin = 0.0f;
    float hoursMax = 99.0f;
    float minutesMin = 0.0f;
    float minutesMax = 59.0f;
    int modelIndex = -1;
};

}  // namespace quorvel
