#pragma once

#include <mutex>

namespace quorvel {

// Smooths the shown plate temperature: a ten-reading average that, while heating near the
// set value, is pulled toward the set value. Tenths of a degree, integer arithmetic.
// Up to three workers feed it at once, hence its own lock.
class CTemperatureFilter {
public:
    int Feed(int actual, int set, bool heatingOn);
    void Restart();

    int filterFirst = 1;
    int filterShown = 0;
    int filterPos = 0;
    int filterRing[10] = {};

private:
    std::mutex mutex_;
};

}  // namespace quorvel
