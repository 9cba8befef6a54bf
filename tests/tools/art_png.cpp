/*
 * Decodes an image file with stb_image into four bytes per pixel, and answers a failed load with
 * an empty Pixels instead of an error.
 */
#include "tests/tools/art_png.h"

#include <stb/stb_image.h>

#include <cstring>

namespace art_test {

Pixels LoadPng(const std::string& path) {
    Pixels out;
    int channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &out.width, &out.height, &channels, 4);
    if (data == nullptr) {
        return {};
    }
    out.rgba.assign(data, data + static_cast<std::size_t>(out.width) * out.height * 4);
    stbi_image_free(data);
    return out;
}

}  // namespace art_test
