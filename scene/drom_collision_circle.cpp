#include "scene/drom_collision_circle.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <new>

int DROM_COLLISIONCIRCLE::AddCircle(float centreX, float centreY, float radius) {
    if (count_ == std::numeric_limits<int>::max()) {
        return -1;
    }
    const Circle circle{centreX, centreY, radius};
    if (count_ < kInlineCapacity) {
        inline_[static_cast<std::size_t>(count_)] = circle;
    } else {
        try {
            overflow_.push_back(circle);
        } catch (const std::bad_alloc&) {
            return -1;
        }
    }
    return count_++;
}

void DROM_COLLISIONCIRCLE::Clear() {
    // The overflow keeps its capacity, so a list that is cleared and refilled for every hit
    // test candidate does not allocate again.
    overflow_.clear();
    count_ = 0;
}

DROM_COLLISIONCIRCLE::Circle DROM_COLLISIONCIRCLE::At(int index) const {
    if (index < 0 || index >= count_) {
        return Circle{};
    }
    if (index < kInlineCapacity) {
        return inline_[static_cast<std::size_t>(index)];
    }
    return overflow_[static_cast<std::size_t>(index - kInlineCapacity)];
}

bool DROM_COLLISIONCIRCLE::CirclesOverlap(const DROM_COLLISIONCIRCLE* other) const {
    if (other == nullptr) {
        return false;
    }
    for (int i = 0; i < count_; ++i) {
        const Circle p = At(i);
        for (int j = 0; j < other->count_; ++j) {
            const Circle q = other->At(j);
            const double dx = static_cast<double>(p.x) - static_cast<double>(q.x);
            const double dy = static_cast<double>(p.y) - static_cast<double>(q.y);
            // The distance is rounded to a float like the radii, so circles that should just
            // touch (15 + 15 against 30) are not parted by a stray last bit.
            const float distance = static_cast<float>(std::sqrt(dx * dx + dy * dy));
            if (p.radius + q.radius >= distance) {
                return true;
            }
        }
    }
    return false;
}
