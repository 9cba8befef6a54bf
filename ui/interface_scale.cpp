/*
 * Steps by index through a table sorted from small to large, so both steps stop at its ends.
 */
#include "ui/interface_scale.h"

#include <algorithm>

namespace InterfaceScale {

bool IsStep(int percent) {
    return std::find(kPercents.begin(), kPercents.end(), percent) != kPercents.end();
}

int IndexOf(int percent) {
    const auto* found = std::find(kPercents.begin(), kPercents.end(), percent);
    return found == kPercents.end() ? 0 : static_cast<int>(found - kPercents.begin());
}

int Larger(int percent) {
    // An unknown percent takes index 0, so 110 steps up to 125 here, while Smaller gives 100.
    const int index = std::min(IndexOf(percent) + 1, static_cast<int>(kPercents.size()) - 1);
    return kPercents[static_cast<std::size_t>(index)];
}

int Smaller(int percent) {
    const int index = std::max(IndexOf(percent) - 1, 0);
    return kPercents[static_cast<std::size_t>(index)];
}

}  // namespace InterfaceScale
