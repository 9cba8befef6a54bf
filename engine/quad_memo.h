// QuadMemo: what the pixman painter worked out for each textured quad of the last frame (where
// it lands and the texels it draws from), kept in drawing order. A frame draws mostly what the
// one before drew, in the same order, so the n-th quad is compared with the n-th of the frame
// before: when it is the very same quad (a glyph of a text that stays where it is) that work is
// skipped. A fixed number of places: memory stays the same however much is drawn.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <pixman.h>

#include "engine/hge.h"
#include "engine/quad_mapping.h"

class QuadMemo {
  public:
    struct Result {
        QuadMapping map;
        pixman_image_t* source = nullptr;
    };

    explicit QuadMemo(std::size_t places) : places_(places) {}

    // A new frame: its first quad is compared with the last frame's first.
    void Rewind() {
        cursor_ = 0;
        pending_ = nullptr;
    }
    // Takes the frame's next quad. What was kept for it when the quad in this place of the last
    // frame had exactly these corners, texture coordinates, colours, texture and blend; null
    // otherwise, and then Keep may store what is worked out for it.
    const Result* Next(const hgeQuad& quad);
    // Keeps the result for the quad that Next last did not know.
    void Keep(const Result& result);
    // Forgets everything: the texels kept may be gone.
    void Clear();

  private:
    // The quad as plain words: x, y, tx, ty and colour of each corner, texture, blend.
    using Key = std::array<std::uint32_t, 22>;
    struct Place {
        bool used = false;
        Key key{};
        Result result;
    };

    std::vector<Place> places_;
    std::size_t cursor_ = 0;
    Place* pending_ = nullptr;
};
