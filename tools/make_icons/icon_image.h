// IconImage: the working canvas of the icon maker. Pixels are premultiplied RGBA in linear
// light, so that scaling, blurring and layering mix colours the way light does; the files on
// disk are ordinary straight-alpha sRGB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<float> pixels;  // 4 floats a pixel: r, g, b premultiplied by a, then a

    IconImage() = default;
    // A fully transparent image.
    IconImage(int w, int h);

    float* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const float* At(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// An 8-bit straight-alpha sRGB picture as it is stored in a PNG.
struct RgbaBytes {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bytes;  // 4 bytes a pixel: r, g, b, a
};

float SrgbToLinear(float value);
float LinearToSrgb(float value);

IconImage FromRgbaBytes(const RgbaBytes& picture);
RgbaBytes ToRgbaBytes(const IconImage& image);

// PNG files. On failure they return false and say why in `error`.
bool LoadPng(const std::string& path, RgbaBytes& picture, std::string& error);
bool SavePng(const std::string& path, const RgbaBytes& picture, std::string& error);
