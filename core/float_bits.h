// FloatBits: the bits of a float as a number, for keys and hashes that must tell every value
// apart (std::bit_cast, where the standard library has none).
#pragma once

#include <cstdint>
#include <cstring>

inline std::uint32_t FloatBits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
