// The game's icon set: the tinted bug on a rounded tile of the playfield's colour, drawn from
// vector shapes at every hicolor size, plus the scalable SVG.
#pragma once

#include <array>
#include <string>

#include "tools/make_icons/icon_drawing.h"
#include "tools/make_icons/icon_image.h"

// The sizes desktops look for in the hicolor theme.
inline constexpr std::array<int, 7> kIconSizes = {16, 24, 32, 48, 64, 128, 256};

// One icon of `size` pixels, with the detail that suits the size.
IconImage ComposeIcon(int size, const IconStyle& style);

// Writes <outputRoot>/<N>x<N>/apps/zemabugs.png for every size and
// <outputRoot>/scalable/apps/zemabugs.svg. False with a reason on any failure.
bool MakeIconSet(const std::string& outputRoot, const IconStyle& style, std::string& error);
