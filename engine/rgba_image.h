// RgbaImage: a picture held in memory as rows of 8-bit red, green, blue and alpha bytes.
#pragma once

#include <cstddef>
#include <vector>

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // width * height * 4 bytes, top row first

    std::size_t ByteCount() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    }
};
