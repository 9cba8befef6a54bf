/*
 * Expands a seed into four state words, steps them for each draw and maps draws onto a closed
 * range. The constants, shifts and order of steps fix the sequence, so changing one changes what a
 * seed gives.
 */
#include "core/random_source.h"

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void RandomGenerator::Seed(std::uint64_t seed) {
    for (auto& word : state_) {
        // SplitMix64 advances seed by reference, so each word differs.
        word = SplitMix64(seed);
    }
}

// xoshiro256** step.
std::uint64_t RandomGenerator::Next64() {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

std::int64_t UniformRandomSource::Between(std::int64_t low, std::int64_t high) {
    if (high <= low) {
        return low;
    }
    const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
    // For the full 64-bit range span + 1 would wrap to 0, and the remainder below would divide by
    // it.
    if (span == ~0ull) {
        return static_cast<std::int64_t>(generator_.Next64());
    }
    const std::uint64_t range = span + 1;
    // Reject the top partial block so every value is equally likely.
    const std::uint64_t limit = ~0ull - (~0ull % range) - 1;
    std::uint64_t draw = generator_.Next64();
    // With range 10, ~0 % 10 is 5, so the top six draws are redrawn.
    while (draw > limit) {
        draw = generator_.Next64();
    }
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + draw % range);
}
