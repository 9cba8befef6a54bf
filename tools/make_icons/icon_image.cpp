/*
 * Converts pictures between 8-bit straight-alpha sRGB and premultiplied linear floats, and moves
 * the 8-bit form to and from PNG files through stb_image. FromRgbaBytes linearises and then
 * premultiplies; ToRgbaBytes undoes the two steps in the opposite order, so its result is ready
 * for SavePng. The file functions deal in RgbaBytes alone and know nothing of the float canvas.
 */
#include "tools/make_icons/icon_image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

// The vector zero-fills its floats, and zero in all four channels is what transparent means in
// premultiplied form. The sides are widened before they are multiplied, so the product is not
// computed in int.
IconImage::IconImage(int w, int h)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {}

float SrgbToLinear(float value) {
    if (value <= 0.04045f) {
        return value / 12.92f;
    }
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

// Inverse of SrgbToLinear. The limits of the two functions correspond, since 0.0031308 * 12.92 is
// about 0.04045.
float LinearToSrgb(float value) {
    if (value <= 0.0031308f) {
        return value * 12.92f;
    }
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

IconImage FromRgbaBytes(const RgbaBytes& picture) {
    IconImage image(picture.width, picture.height);
    const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* in = &picture.bytes[i * 4];
        float* out = &image.pixels[i * 4];
        const float alpha = in[3] / 255.0f;
        for (int c = 0; c < 3; ++c) {
            // Linearising has to come before the multiplication: the curve is not linear, so
            // applying it to an already premultiplied value would give another colour.
            out[c] = SrgbToLinear(in[c] / 255.0f) * alpha;
        }
        out[3] = alpha;
    }
    return image;
}

RgbaBytes ToRgbaBytes(const IconImage& image) {
    RgbaBytes picture;
    picture.width = image.width;
    picture.height = image.height;
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    picture.bytes.resize(count * 4);
    auto toByte = [](float value) {
        // The clamp keeps the rounded result within 0 to 255, where the cast to a byte loses
        // nothing; 0.5 becomes 127.5 and rounds to 128.
        return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    for (std::size_t i = 0; i < count; ++i) {
        const float* in = &image.pixels[i * 4];
        unsigned char* out = &picture.bytes[i * 4];
        const float alpha = std::clamp(in[3], 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c) {
            // A fully transparent pixel keeps black, so viewers that ignore alpha see no junk.
            const float straight = alpha > 0.0f ? std::clamp(in[c] / alpha, 0.0f, 1.0f) : 0.0f;
            out[c] = toByte(LinearToSrgb(straight));
        }
        out[3] = toByte(alpha);
    }
    return picture;
}

bool LoadPng(const std::string& path, RgbaBytes& picture, std::string& error) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds, so the file's own count in
    // `channels` is not needed. The unique_ptr releases the buffer with stb's own function on both
    // return paths.
    std::unique_ptr<unsigned char, void (*)(void*)> data(
        stbi_load(path.c_str(), &width, &height, &channels, 4), stbi_image_free);
    if (!data) {
        const char* reason = stbi_failure_reason();
        error = "cannot read " + path + ": " + (reason != nullptr ? reason : "unknown error");
        return false;
    }
    picture.width = width;
    picture.height = height;
    picture.bytes.assign(data.get(), data.get() + static_cast<std::size_t>(width) * height * 4);
    return true;
}

bool SavePng(const std::string& path, const RgbaBytes& picture, std::string& error) {
    // stb_image_write gets a bare pointer and reads width * height * 4 bytes from it, so the
    // buffer length must be checked here first.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.bytes.size() != static_cast<std::size_t>(picture.width) * picture.height * 4) {
        error = "cannot write " + path + ": the picture is empty or malformed";
        return false;
    }
    if (stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.bytes.data(),
                       picture.width * 4) == 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
