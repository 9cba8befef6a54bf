// DROM_COLLISIONCIRCLE: an ordered list of collision circles, in frame pixels for a graphic or
// in screen pixels once carried into the world for a hit test.
#pragma once

#include <array>
#include <vector>

class DROM_COLLISIONCIRCLE {
  public:
    // One circle: centre and radius.
    struct Circle {
        float x = 0.0f;
        float y = 0.0f;
        float radius = 0.0f;
    };

    DROM_COLLISIONCIRCLE() = default;

    // Appends a circle and returns its position in the list, or -1 when it could not be kept.
    int AddCircle(float centreX, float centreY, float radius);
    // Forgets every circle, first to last.
    void Clear();

    // True when some circle of this list and some circle of the other list overlap or touch
    // (sum of radii >= distance of the centres); false for a null list or no such pair.
    bool CirclesOverlap(const DROM_COLLISIONCIRCLE* other) const;

    int Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    // The circle at index, in the order added; an all-zero circle for an index out of range.
    Circle At(int index) const;

  private:
    // Every graphic of the game outlines itself with one circle, and a hit test carries one
    // list per candidate into the world: the first few circles live inside the list itself so
    // that those temporary lists never touch the heap.
    static constexpr int kInlineCapacity = 4;

    std::array<Circle, kInlineCapacity> inline_{};
    std::vector<Circle> overflow_;
    int count_ = 0;
};
