// ImageCodec: turns image files into RgbaImage pictures and writes frames back out as PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/rgba_image.h"

class ImageCodec {
  public:
    // Largest picture Decode accepts: 64 MiB of RGBA, the size cap of a pack entry.
    static constexpr std::uint64_t kMaxPixels = 16ull * 1024 * 1024;

    // Decodes a PNG to RGBA; nothing for other formats, bad data or a picture of more than
    // kMaxPixels.
    static std::optional<RgbaImage> Decode(const unsigned char* data, std::size_t size);
    // The picture as PNG bytes with every pixel made fully opaque; nothing for an empty or
    // inconsistent picture.
    static std::optional<std::string> EncodeOpaquePng(const RgbaImage& image);
    // Writes the picture as an opaque PNG through OutputFile: the file appears under its final
    // name only once complete. With `replace` false an existing file is never touched. False
    // with the reason in `error`.
    static bool WriteOpaquePng(const std::string& path, const RgbaImage& image, std::string& error,
                               bool replace = true);
};
