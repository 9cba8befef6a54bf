// PanelStyle: the look that every panel of the breeder's tools shares.
#pragma once

#include <cstdint>

namespace PanelStyle {

// A dark, opaque backdrop: nothing of the field reads through a panel.
inline constexpr std::uint32_t kBackdrop = 0xFF182424;
// The border takes the colour of the footer's link lines.
inline constexpr std::uint32_t kBorder = 0xFFFFFFFF;
inline constexpr float kPadding = 8.0f;
// The band of the screen panels keep to: below the header's counter and above the footer's
// links, at every interface scale.
inline constexpr float kClearTop = 28.0f;
inline constexpr float kClearBottom = 24.0f;
// Headings in the main font, white; body text in the small font, light grey.
inline constexpr std::uint32_t kHeading = 0xFFFFFFFF;
inline constexpr std::uint32_t kBody = 0xFFC0C0C0;
// A highlight for what stands out in a panel ("New record!").
inline constexpr std::uint32_t kHighlight = 0xFFFFFF00;
// What came from a bug's first and from its second parent: an orange and a sky blue that stay
// far apart for every common kind of colour blindness, and clear of the backdrop.
inline constexpr std::uint32_t kParentA = 0xFFE69F00;
inline constexpr std::uint32_t kParentB = 0xFF56B4E9;

// The colour with its alpha scaled by fade (0 transparent .. 1 as it is).
std::uint32_t Faded(std::uint32_t argb, float fade);

}  // namespace PanelStyle
