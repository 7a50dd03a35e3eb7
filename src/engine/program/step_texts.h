#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/program/step_prm.h"

namespace quorvel {

// The texts in which the program lists show a step's fields (UTF-8, locale-independent).

// Whole seconds of a step time with the fraction dropped. Negative times and NaN give 0;
// times of 2^31 s and more give INT32_MAX, since converting them to int is undefined.
int32_t WholeSeconds(float seconds);

std::string RunTimeText(const MagStepPrm& step);   // "hh:mm:ss"; "00:00:00" when negative
std::string RestTimeText(const MagStepPrm& step);  // as RunTimeText
std::string SpeedText(const MagStepPrm& step);     // "%d" above 0, else empty
std::string TemText(const MagStepPrm& step);       // "%.1f" above 0, else empty
std::string CyclesText(const MagStepPrm& step);    // "%d", always
std::string WaitText(const MagStepPrm& step);      // "TRUE" or "FALSE", as check cells hold it
std::string RampText(const MagStepPrm& step);      // "%.1f" above 0, else empty
std::string RunSecText(const OhSStepPrm& step);    // "%.0f" of the run time
std::string SpeedText(const OhSStepPrm& step);     // "%d" above 0, else empty

// Seconds of an "hh:mm:ss" text: hours from characters 1-2, minutes from 4-5, seconds from
// 7-8, each read as a leading whole number (a non-digit reads as 0). -1 when the text has
// fewer than 8 characters. Characters are counted in code points, not bytes.
int32_t ParseHms(std::string_view text);

}  // namespace quorvel
