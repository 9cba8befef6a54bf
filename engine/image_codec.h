// ImageCodec: turns image files into RgbaImage pictures and writes frames back out as PNG.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/rgba_image.h"

class ImageCodec {
  public:
    // Decodes PNG (and the other formats the decoder knows) to RGBA; nothing for bad data.
    static std::optional<RgbaImage> Decode(const unsigned char* data, std::size_t size);
    // Writes the picture as a PNG with every pixel made fully opaque. The file appears under
    // its final name only once complete, so a crash never leaves half a picture behind.
    static bool WriteOpaquePng(const std::string& path, const RgbaImage& image);
};
