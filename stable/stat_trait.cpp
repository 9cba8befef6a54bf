/*
 * Holds the fixed table of trait names and units, looked up by position. Its rows must follow the
 * enum's order, since the lookup never compares the trait field.
 */
#include "stable/stat_trait.h"

#include <array>

namespace {

constexpr std::array<StatTraitInfo, kStatTraitCount> kTraits{{
    {StatTrait::Acceleration, "Acceleration", "px/frame^2", "acceleration", "px_per_frame2"},
    {StatTrait::MaxSpeed, "Max. speed", "px/s", "max_speed", "px_per_s"},
    {StatTrait::Stamina, "Stamina", "points", "stamina", "points"},
    {StatTrait::Regeneration, "Regeneration", "points/s", "regeneration", "points_per_s"},
    {StatTrait::LifeSpan, "Life span", "s", "life_span", "s"},
}};

}  // namespace

const StatTraitInfo& StatTraitAt(std::size_t index) {
    // An index past the end gives the first trait.
    return kTraits[index < kTraits.size() ? index : 0];
}
