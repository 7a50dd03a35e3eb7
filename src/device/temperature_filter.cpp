/*
 * Smooths readings through a ten-slot ring; Restart clears it so the next Feed seeds every slot.
 */
#include "device/temperature_filter.h"

#include <algorithm>

namespace quorvel {

int CTemperatureFilter::Feed(int actual, int set, bool heatingOn) {
    std::lock_guard lock(mutex_);
    if (filterFirst != 0) {
        filterFirst = 0;
        // The first reading fills every slot, so the average starts at that reading instead of
        // being pulled toward 0.
        std::fill(std::begin(filterRing), std::end(filterRing), actual);
    } else {
        filterRing[filterPos] = actual;
        filterPos = (filterPos + 1) % 10;
    }
    long long sum = 0;
    for (const int value : filterRing)
        sum += value;
    const int avg = static_cast<int>(sum / 10);
    filterShown = avg;
    if (heatingOn && set - 50 < avg && avg < set + 50) {
        if (avg < set) {
            // Example with set 500: an average of 480 gives 495, which is within 10 of set, so 500
            // is shown; an average of 460 gives 490, which is shown as is.
            const int d = set - (set - avg) / 4;
            filterShown = d > set - 10 ? set : d;
        } else {
            const int d = set + (avg - set) / 4;
            filterShown = d < set + 10 ? set : d;
        }
    }
    return filterShown;
}

void CTemperatureFilter::Restart() {
    std::lock_guard lock(mutex_);
    filterFirst = 1;
    filterShown = 0;
    filterPos = 0;
    std::fill(std::begin(filterRing), std::end(filterRing), 0);
}

}  // namespace quorvel
