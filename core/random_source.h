// The game's two pseudo-random sources. Both are small, fully specified generators with our own
// range mapping, so a seed gives the same game on every machine and standard library.
#pragma once

#include <cstdint>

// SplitMix64-seeded xoshiro-style 64-bit generator shared by both sources.
class RandomGenerator {
  public:
    explicit RandomGenerator(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint64_t Next64();
    std::uint32_t Next32() { return static_cast<std::uint32_t>(Next64() >> 32); }

  private:
    std::uint64_t state_[4] = {};
};

// The integer source that places bugs and picks their walking phase: a random integer below n
// is the next 31-bit value modulo n, and 0 when n is 0 or less.
class IntegerRandomSource {
  public:
    explicit IntegerRandomSource(std::uint64_t seed = 1) : generator_(seed) {}
    void Seed(std::uint64_t seed) { generator_.Seed(seed); }
    std::int32_t Next() { return static_cast<std::int32_t>(generator_.Next32() >> 1); }
    std::int32_t Below(std::int32_t n) { return n <= 0 ? 0 : Next() % n; }

  private:
    RandomGenerator generator_;
};

// The uniform source that draws gene values, crossover cuts and mutation points: exactly uniform
// integers in a closed range, by rejection (no modulo bias).
class UniformRandomSource {
  public:
    explicit UniformRandomSource(std::uint64_t seed = 1) : generator_(seed) {}
    void Seed(std::uint64_t seed) { generator_.Seed(seed); }
    // Uniform integer from low to high inclusive; low when high < low.
    std::int64_t Between(std::int64_t low, std::int64_t high);

  private:
    RandomGenerator generator_;
};
