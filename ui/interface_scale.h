// InterfaceScale: the sizes the breeder's panels and texts can be drawn at (100 %, 125 % and
// 150 % of their own size), and the steps between them.
#pragma once

#include <array>

namespace InterfaceScale {

inline constexpr std::array<int, 3> kPercents{100, 125, 150};
inline constexpr int kNormal = 100;

// Whether the percent is one of the sizes.
bool IsStep(int percent);
// Its place among the sizes (0 for 100 %); a percent that is none of them counts as 100 %.
int IndexOf(int percent);
// One size up or down, held at the largest and the smallest.
int Larger(int percent);
int Smaller(int percent);

}  // namespace InterfaceScale
