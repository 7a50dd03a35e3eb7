#pragma once

namespace quorvel {

// Gathers wheel turns into whole notches of 120, so a fine-grained wheel or touchpad scrolls
// as far as a notched one.
class CWheelNotches {
public:
    static constexpr int kNotch = 120;

    // Adds a turn; returns the whole notches completed (positive away from the user).
    int Add(int angleDelta) {
        rest_ += angleDelta;
        const int notches = rest_ / kNotch;
        rest_ -= notches * kNotch;
        return notches;
    }
    void Reset() { rest_ = 0; }

private:
    int rest_ = 0;
};

}  // namespace quorvel
