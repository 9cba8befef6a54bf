// The bug's body: a beetle seen from above, head up, drawn in light greys so that the tint of
// its genes colours it. Eight frames make one full stride of its six legs.
#pragma once

#include "tools/make_art/image.h"

inline constexpr int kBugFrameSize = 46;
inline constexpr int kBugFrames = 8;
// The point that the game places at the bug's position; the body is centred on it.
inline constexpr int kBugHotSpotX = 23;
inline constexpr int kBugHotSpotY = 16;

// One frame; frame i shows the stride at phase i / 8, and rising frames walk the bug forward.
Image DrawBugFrame(int frame);
// All frames side by side, frame 0 at the left: 368 by 46.
Image DrawBugStrip();
