// Fuzz target: decoding a texture image as the engine does for every image in the pack.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "engine/image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<RgbaImage> image = ImageCodec::Decode(data, size);
    if (image &&
        (image->width <= 0 || image->height <= 0 || image->pixels.size() != image->ByteCount())) {
        std::abort();
    }
    return 0;
}
