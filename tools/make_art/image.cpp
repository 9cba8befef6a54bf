/*
 * Copies, blends, enlarges, fills and saves RGBA byte images. CopyInto and DrawOver walk the
 * source and clip pixel by pixel against the destination, so their offsets may be negative or
 * reach past an edge.
 */
#include "tools/make_art/image.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

// Both factors are widened before multiplying, so the byte count is not computed in int. Zero
// bytes mean transparent black.
Image::Image(int w, int h)
    : width(w), height(h), rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}

void CopyInto(Image& dst, const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
        for (int sx = 0; sx < src.width; ++sx) {
            const int dx = x + sx;
            const int dy = y + sy;
            if (dx >= 0 && dy >= 0 && dx < dst.width && dy < dst.height) {
                // All four bytes are copied, alpha included, so a transparent source pixel erases
                // what dst held.
                std::memcpy(dst.At(dx, dy), src.At(sx, sy), 4);
            }
        }
    }
}

void DrawOver(Image& dst, const Image& src, int x, int y, std::uint32_t tint) {
    // The tint is ARGB but pixels are stored RGBA, so its top byte goes to index 3.
    const float tintChannel[4] = {static_cast<float>((tint >> 16) & 0xFF) / 255.0f,
                                  static_cast<float>((tint >> 8) & 0xFF) / 255.0f,
                                  static_cast<float>(tint & 0xFF) / 255.0f,
                                  static_cast<float>(tint >> 24) / 255.0f};
    for (int sy = 0; sy < src.height; ++sy) {
        for (int sx = 0; sx < src.width; ++sx) {
            const int dx = x + sx;
            const int dy = y + sy;
            if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) {
                continue;
            }
            const std::uint8_t* s = src.At(sx, sy);
            std::uint8_t* d = dst.At(dx, dy);
            // Sprite alpha and tint alpha multiply: an opaque pixel under the tint 0x80FFFFFF gets
            // 128 / 255, about 0.5.
            const float a = static_cast<float>(s[3]) / 255.0f * tintChannel[3];
            for (int c = 0; c < 3; ++c) {
                const float sc = static_cast<float>(s[c]) * tintChannel[c];
                // dst's colour enters with the weight 1 - a whatever dst's own alpha is, which is
                // exact blending over an opaque picture such as one from Filled.
                const float mixed = sc * a + static_cast<float>(d[c]) * (1.0f - a);
                d[c] = static_cast<std::uint8_t>(std::clamp(mixed + 0.5f, 0.0f, 255.0f));
            }
            const float da = static_cast<float>(d[3]) / 255.0f;
            d[3] = static_cast<std::uint8_t>((a + da * (1.0f - a)) * 255.0f + 0.5f);
        }
    }
}

Image ScaledUp(const Image& src, int factor) {
    Image out(src.width * factor, src.height * factor);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Integer division picks the source pixel: with factor 4, output columns 0 to 3 read
            // column 0 and columns 4 to 7 read column 1.
            std::memcpy(out.At(x, y), src.At(x / factor, y / factor), 4);
        }
    }
    return out;
}

Image Filled(int w, int h, std::uint32_t rgb) {
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = out.At(x, y);
            // The cast keeps the low eight bits, so no masks are needed: 0x304040 >> 8 is 0x3040,
            // stored as 0x40.
            p[0] = static_cast<std::uint8_t>(rgb >> 16);
            p[1] = static_cast<std::uint8_t>(rgb >> 8);
            p[2] = static_cast<std::uint8_t>(rgb);
            p[3] = 255;
        }
    }
    return out;
}

bool WritePng(const Image& image, const std::string& path, std::string& error) {
    if (image.width <= 0 || image.height <= 0) {
        error = "cannot write an empty image to " + path;
        return false;
    }
    // The PNG writer only says yes or no; opening the file first gives the reason.
    {
        // Append mode creates a missing file but does not empty an existing one. The block closes
        // the probe before the PNG writer opens the same path.
        std::ofstream probe(path, std::ios::binary | std::ios::app);
        if (!probe) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            return false;
        }
    }
    // The last argument is the row length in bytes; rows are packed without padding.
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                       image.width * 4) == 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
