// The maker's logo shown at start-up: a hexagon badge with a bug in it over the name "Kelvarn",
// light on transparent so that it fades out cleanly over the playfield.
#pragma once

#include "tools/make_art/image.h"

inline constexpr int kLogoWidth = 377;
inline constexpr int kLogoHeight = 166;

Image DrawLogo();

// The never-seen mouse probe: a small white dot of 4 by 4.
inline constexpr int kCursorSize = 4;
Image DrawCursor();
