#pragma once

#include <cstdint>
#include <vector>

namespace quorvel::test {

// A request frame as the station sends it: FE, code, count data bytes of value (most
// significant first), padding, checksum.
inline std::vector<uint8_t> RequestFrame(uint8_t code, int value, int count) {
    std::vector<uint8_t> f{0xFE, code, 0, 0, 0, 0};
    for (int i = 0; i < count; ++i)
        f[2 + i] = static_cast<uint8_t>(value >> (8 * (count - 1 - i)));
    f[5] = static_cast<uint8_t>(f[1] + f[2] + f[3] + f[4]);
    return f;
}

}  // namespace quorvel::test
