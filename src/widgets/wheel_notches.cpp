#include "widgets/wheel_notches.h"

namespace quorvel {

int CWheelNotches::Add(int angleDelta) {
    if ((angleDelta > 0 && rest_ < 0) || (angleDelta < 0 && rest_ > 0)) rest_ = 0;
    // Kept apart from rest_ so that a huge step cannot overflow the sum.
    const int notches = angleDelta / kNotch;
    rest_ += angleDelta % kNotch;
    const int more = rest_ / kNotch;
    rest_ -= more * kNotch;
    return notches + more;
}

}  // namespace quorvel
