/*
 * Computes a set point that moves linearly between two temperatures in tenths of a degree. A rate
 * that is not positive (zero, negative or NaN) gives a zero-length ramp whose point is always the
 * end value. Moved tenths are floored, so the point trails the exact line by under a tenth. For
 * example, 200 to 250 at 3 degrees per minute lasts about 100000 ms.
 */
#include "engine/workers/temperature_ramp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quorvel {

namespace {

constexpr double kMsPerMinute = 60000.0;

}  // namespace

CTemperatureRamp::CTemperatureRamp(int32_t fromTenths, int32_t toTenths, double degreesPerMinute)
    : from_(fromTenths), to_(toTenths), tenthsPerMs_(degreesPerMinute * 10.0 / kMsPerMinute) {}

int32_t CTemperatureRamp::PointAt(int64_t elapsedMs) const {
    if (!(tenthsPerMs_ > 0.0) || elapsedMs >= LengthMs()) return to_;
    const auto moved =
        static_cast<int32_t>(std::floor(tenthsPerMs_ * std::max<int64_t>(0, elapsedMs)));
    // The direction comes from comparing the end values, so equal ends return from_ with no
    // movement.
    return to_ > from_ ? from_ + moved : from_ - moved;
}

int64_t CTemperatureRamp::LengthMs() const {
    if (!(tenthsPerMs_ > 0.0)) return 0;
    const double tenths = std::abs(static_cast<double>(to_) - from_);
    return static_cast<int64_t>(std::ceil(tenths / tenthsPerMs_));
}

}  // namespace quorvel
