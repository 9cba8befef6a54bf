// Image: 8-bit RGBA pixels with straight alpha, rows top to bottom, as the game's PNGs hold them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    Image() = default;
    Image(int w, int h);  // fully transparent

    std::uint8_t* At(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// Copies src into dst with its top-left corner at (x, y), replacing what was there; the parts
// that fall outside dst are left out.
void CopyInto(Image& dst, const Image& src, int x, int y);

// Draws src over dst at (x, y) with ordinary alpha blending, each src pixel first multiplied by
// the ARGB colour tint, as the game draws a tinted sprite.
void DrawOver(Image& dst, const Image& src, int x, int y, std::uint32_t tint = 0xFFFFFFFF);

// Every pixel repeated factor times in both directions.
Image ScaledUp(const Image& src, int factor);

// An opaque image filled with the 0xRRGGBB colour.
Image Filled(int w, int h, std::uint32_t rgb);

// Writes a PNG; false with a reason in error when the file cannot be written.
bool WritePng(const Image& image, const std::string& path, std::string& error);
