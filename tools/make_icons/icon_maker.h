// The game's icon: frame 0 of the bug, tinted with a gene colour, on a rounded dark teal tile.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tools/make_icons/icon_image.h"

// The sizes desktops look for in the hicolor theme.
inline constexpr std::array<int, 6> kIconSizes = {16, 32, 48, 64, 128, 256};

struct IconStyle {
    std::uint32_t tint = 0xFFF03070;  // a warm red-pink bug, as the colour genes can make it
    std::uint32_t tileRgb = 0x304040;
    float bugExtent = 0.74f;  // the bug's longer side against the icon's side
};

// One icon of `size` pixels from a single bug frame (already tinted). An empty frame gives
// the bare tile.
IconImage ComposeIcon(const IconImage& bug, int size, const IconStyle& style);

// Reads the bug strip, and writes <outputRoot>/<N>x<N>/apps/zemabugs.png for every size.
// False with a reason on any failure.
bool MakeIconSet(const std::string& bugPng, const std::string& outputRoot, const IconStyle& style,
                 std::string& error);
