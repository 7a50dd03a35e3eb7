#pragma once

namespace quorvel {

// Turns the wheel's angle steps into whole notches. A mouse wheel sends 120 per notch; a
// touchpad sends many small steps, which add up here until they make a notch. Turning the
// other way drops what was left over from the first direction.
class CWheelNotches {
public:
    static constexpr int kNotch = 120;

    // Adds an angle step (angleDelta().y()) and returns the whole notches it completes,
    // positive away from the operator.
    int Add(int angleDelta);
    void Reset() { rest_ = 0; }

private:
    int rest_ = 0;
};

}  // namespace quorvel
