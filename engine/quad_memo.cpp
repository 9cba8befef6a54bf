#include "engine/quad_memo.h"

#include "core/float_bits.h"

namespace {

using Key = std::array<std::uint32_t, 22>;

Key KeyOf(const hgeQuad& quad) {
    Key key{};
    std::size_t k = 0;
    for (const hgeVertex& v : quad.v) {
        key[k++] = FloatBits(v.x);
        key[k++] = FloatBits(v.y);
        key[k++] = FloatBits(v.tx);
        key[k++] = FloatBits(v.ty);
        key[k++] = v.col;
    }
    key[k++] = quad.tex;
    key[k] = static_cast<std::uint32_t>(quad.blend);
    return key;
}

}  // namespace

const QuadMemo::Result* QuadMemo::Next(const hgeQuad& quad) {
    pending_ = nullptr;
    if (cursor_ >= places_.size()) {
        return nullptr;  // more quads than places: the rest are worked out every time
    }
    Place& place = places_[cursor_++];
    const Key key = KeyOf(quad);
    if (place.used && place.key == key) {
        return &place.result;
    }
    // Another quad from now on: what was here is of no more use.
    place.used = false;
    place.key = key;
    pending_ = &place;
    return nullptr;
}

void QuadMemo::Keep(const Result& result) {
    if (pending_ != nullptr) {
        pending_->result = result;
        pending_->used = true;
        pending_ = nullptr;
    }
}

void QuadMemo::Clear() {
    for (Place& place : places_) {
        place.used = false;
    }
    pending_ = nullptr;
}
