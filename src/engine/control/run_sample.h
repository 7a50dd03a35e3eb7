#pragma once

#include <cstdint>

namespace quorvel {

// One combined sample of a recording or program, decoded once from the worker's message.
struct CRunSample {
    int64_t time = 0;       // seconds since the epoch, when it was taken in
    int32_t setSpeed = 0;   // rpm
    int32_t speed = 0;      // rpm, as shown
    int32_t secondSet = 0;  // magnetic: set temperature in tenths; overhead: the reading's state
    int32_t second = 0;     // tenths: the shown temperature, or the auxiliary reading
    // Whole seconds that passed without a sample before this one, while the instrument did
    // not answer (0: none); the curves leave them empty.
    int32_t gapSeconds = 0;
};

// The halves of WM_RECORD_DATA: set speed and shown speed in wParam, the second channel's
// set value (or state) and reading in lParam, each 16 bits unsigned.
CRunSample DecodeSample(uintptr_t wParam, intptr_t lParam, int64_t time);

}  // namespace quorvel
