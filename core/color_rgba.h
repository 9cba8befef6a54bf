// ColorRGBA: a colour as four floats from 0 to 1, split from and packed to 32-bit ARGB.
#pragma once

#include <cstdint>

struct ColorRGBA {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    ColorRGBA() = default;
    ColorRGBA(float red, float green, float blue, float alpha)
        : r(red), g(green), b(blue), a(alpha) {}

    // Splits an ARGB value: each byte divided by 255.
    static ColorRGBA FromARGB(std::uint32_t argb);
    // Packs to ARGB: each channel times 255, truncated toward zero; channels outside 0..1 are
    // held to 0..255 first so that a stray value never spills into a neighbouring byte.
    std::uint32_t ToARGB() const;
};
