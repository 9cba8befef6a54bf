// Smooth value noise in three dimensions: the same numbers on every machine and every run.
#pragma once

#include <cstdint>

// A smooth value from 0 to 1 that changes over distances of about one unit.
float ValueNoise(float x, float y, float z, std::uint32_t seed);
// Octaves of value noise, each twice as fine and half as strong; also 0 to 1.
float FractalNoise(float x, float y, float z, std::uint32_t seed, int octaves);
