// StatTrait: the bug traits the population statistics follow, with the names, units and
// scales they are shown and exported in.
#pragma once

#include <cstddef>
#include <string_view>

enum class StatTrait : int { Acceleration, MaxSpeed, Stamina, Regeneration, LifeSpan };

inline constexpr std::size_t kStatTraitCount = 5;

struct StatTraitInfo {
    StatTrait trait;
    // Shown as the chart's title.
    std::string_view title;
    // Shown on the chart's axis.
    std::string_view unit;
    // Column stem and unit stem of the exported table ("acceleration", "px_per_frame2").
    std::string_view column;
    std::string_view columnUnit;
};

// In StatTrait order.
const StatTraitInfo& StatTraitAt(std::size_t index);
