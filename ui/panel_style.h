// PanelStyle: the look that every panel of the breeder's tools shares.
#pragma once

#include <cstdint>

namespace PanelStyle {

// A dark, mostly opaque backdrop.
inline constexpr std::uint32_t kBackdrop = 0xE0182424;
// The border takes the colour of the footer's link lines.
inline constexpr std::uint32_t kBorder = 0xFFFFFFFF;
inline constexpr float kPadding = 8.0f;
// Headings in the main font, white; body text in the small font, light grey.
inline constexpr std::uint32_t kHeading = 0xFFFFFFFF;
inline constexpr std::uint32_t kBody = 0xFFC0C0C0;
// A highlight for what stands out in a panel ("New record!").
inline constexpr std::uint32_t kHighlight = 0xFFFFFF00;

// The colour with its alpha scaled by fade (0 transparent .. 1 as it is).
std::uint32_t Faded(std::uint32_t argb, float fade);

}  // namespace PanelStyle
