#include "device/wire_values.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace quorvel {

int32_t TruncToWire(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::trunc(std::fmax(kMin, std::fmin(kMax, value))));
}

int32_t TenthsOnWire(float degrees) {
    const double tenths = static_cast<double>(degrees) * 10.0;
    // A typed value is stored within half a float step of itself; one step of lift moves
    // it back across the whole tenth it fell below, and nothing a float can tell apart.
    return TruncToWire(tenths + std::copysign(std::fabs(tenths) * FLT_EPSILON, tenths));
}

}  // namespace quorvel
