/*
 * Converts between colours packed as 0xAARRGGBB and four float channels.
 */
#include "core/color_rgba.h"

namespace {

float ByteToUnit(std::uint32_t value, int shift) {
    return static_cast<float>((value >> shift) & 0xFFu) / 255.0f;
}

std::uint32_t UnitToByte(float channel) {
    const float scaled = channel * 255.0f;
    // NaN and negatives give 0; values above 1 stop at 255.
    if (!(scaled > 0.0f)) {
        return 0;
    }
    if (scaled >= 255.0f) {
        return 255;
    }
    // The fraction is dropped: 0.5 * 255 = 127.5 gives 127.
    return static_cast<std::uint32_t>(scaled);
}

}  // namespace

ColorRGBA ColorRGBA::FromARGB(std::uint32_t argb) {
    return ColorRGBA(ByteToUnit(argb, 16), ByteToUnit(argb, 8), ByteToUnit(argb, 0),
                     ByteToUnit(argb, 24));
}

std::uint32_t ColorRGBA::ToARGB() const {
    // Each term fits its own byte, so the additions can't carry.
    return (UnitToByte(a) << 24) + (UnitToByte(r) << 16) + (UnitToByte(g) << 8) + UnitToByte(b);
}
