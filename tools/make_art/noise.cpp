/*
 * Makes noise by hashing the corners of an integer grid and blending between them. ValueNoise
 * mixes the eight corners of the cell around a point, and FractalNoise adds up layers of it at
 * doubling frequencies. Nothing is stored between calls.
 */
#include "tools/make_art/noise.h"

#include <cmath>

namespace {

// Unsigned arithmetic wraps by definition, so negative coordinates hash well too. The 24 bits kept
// at the end fit a float exactly and give 0 to 1, both included.
float Lattice(std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 15)) * 0xC2B2AE35u;
    h ^= static_cast<std::uint32_t>(y) * 0x27D4EB2Fu;
    h = (h ^ (h >> 13)) * 0x165667B1u;
    h ^= static_cast<std::uint32_t>(z) * 0x9E3779B1u;
    h = (h ^ (h >> 16)) * 0x85EBCA77u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

// The curve is flat at 0 and 1, so neighbouring cells meet without a visible crease.
float Smooth(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

float ValueNoise(float x, float y, float z, std::uint32_t seed) {
    // Floor, unlike a cast, rounds down below zero: -0.25 lies in cell -1 at fraction 0.75.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const float fz = std::floor(z);
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    const auto iz = static_cast<std::int32_t>(fz);
    const float tx = Smooth(x - fx);
    const float ty = Smooth(y - fy);
    const float tz = Smooth(z - fz);
    float plane[2];
    for (int k = 0; k < 2; ++k) {
        const float a = Mix(Lattice(ix, iy, iz + k, seed), Lattice(ix + 1, iy, iz + k, seed), tx);
        const float b =
            Mix(Lattice(ix, iy + 1, iz + k, seed), Lattice(ix + 1, iy + 1, iz + k, seed), tx);
        plane[k] = Mix(a, b, ty);
    }
    return Mix(plane[0], plane[1], tz);
}

float FractalNoise(float x, float y, float z, std::uint32_t seed, int octaves) {
    float sum = 0.0f;
    float weight = 0.0f;
    float amplitude = 1.0f;
    float frequency = 1.0f;
    for (int i = 0; i < octaves; ++i) {
        // A seed of its own keeps an octave from repeating the others where their scaled
        // coordinates agree, as at the origin.
        sum += amplitude * ValueNoise(x * frequency, y * frequency, z * frequency,
                                      seed + static_cast<std::uint32_t>(i));
        weight += amplitude;
        amplitude *= 0.5f;
        frequency *= 2.0f;
    }
    // Dividing by the total weight, 1.75 for three octaves, keeps the range; no octaves give 0.
    return weight > 0.0f ? sum / weight : 0.0f;
}
