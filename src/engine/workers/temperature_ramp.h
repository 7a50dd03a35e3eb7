#pragma once

#include <cstdint>

namespace quorvel {

// A set temperature that moves from one value to another at a steady rate, in tenths of a
// degree: where it is a time after its start, whole tenths toward the end.
class CTemperatureRamp {
public:
    CTemperatureRamp(int32_t fromTenths, int32_t toTenths, double degreesPerMinute);

    // The set point elapsedMs after the start; the end value from LengthMs() on.
    int32_t PointAt(int64_t elapsedMs) const;
    int64_t LengthMs() const;
    int32_t To() const { return to_; }

private:
    int32_t from_;
    int32_t to_;
    double tenthsPerMs_;
};

}  // namespace quorvel
