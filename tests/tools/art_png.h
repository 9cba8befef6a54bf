#pragma once

// Reads a PNG into 8-bit RGBA for the art tests, independently of the game and of make_art.

#include <cstdint>
#include <string>
#include <vector>

namespace art_test {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // empty when the file could not be read

    bool Loaded() const { return !rgba.empty(); }
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
    std::uint8_t Alpha(int x, int y) const { return At(x, y)[3]; }
};

Pixels LoadPng(const std::string& path);

}  // namespace art_test
