// GameColours: the colours of the game's own screen (counter, footer, help, credits, the bug
// panel and the time tags), named once for every file that draws them.
#pragma once

#include <cstdint>

namespace GameColours {

inline constexpr std::uint32_t kWhite = 0xFFFFFFFF;
// A hovered footer link, and the middle steps of the life and stamina bars.
inline constexpr std::uint32_t kYellow = 0xFFFFFF00;
// The help and credits texts.
inline constexpr std::uint32_t kLightGrey = 0xFFC0C0C0;

}  // namespace GameColours
