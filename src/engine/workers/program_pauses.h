#pragma once

namespace quorvel {

// The fixed pauses of the program workers, which a program's predicted duration adds.
// Magnetic: after every cycle when the model has a motor (it runs down before it starts
// again), and between steps.
inline constexpr int kMagCoolDownMs = 2000;
inline constexpr int kMagBetweenStepsMs = 500;
// Overhead: after every step's motor stop, and between steps (longer on the B set).
inline constexpr int kOhsMotorStopMs = 1000;
inline constexpr int kOhsBetweenStepsCMs = 500;
inline constexpr int kOhsBetweenStepsBMs = 2000;

}  // namespace quorvel
