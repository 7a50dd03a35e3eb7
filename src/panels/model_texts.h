#pragma once

#include <vector>

namespace quorvel {

// The language ids that name each model of a family, in model order.
inline std::vector<int> MagModelTexts() {
    return {108, 109, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120};
}
inline std::vector<int> OhsModelTexts() {
    return {122, 123, 124, 125, 126, 127};
}

}  // namespace quorvel
