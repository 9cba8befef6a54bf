// The stone of the rolling-stone race: a round, speckled pebble seen from above. Its eight
// frames turn it by an eighth of a turn each; the game shows lower frames as the stone moves
// up the screen, so falling frame numbers roll it forward, upwards.
#pragma once

#include "tools/make_art/image.h"

inline constexpr int kStoneFrameSize = 24;
inline constexpr int kStoneFrames = 8;

// The stone turned by turns (1 is a full turn; rising values roll its top surface down the
// screen, i.e. backwards); frame i is turns = i / 8.
Image DrawStone(float turns);
Image DrawStoneFrame(int frame);
// All frames side by side, frame 0 at the left: 192 by 24.
Image DrawStoneStrip();
