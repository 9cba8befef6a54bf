#include "engine/texture_table.h"

#include <utility>

std::uint32_t TextureTable::Add(RgbaImage image) {
    // Handles only grow, so a stale handle held by a sprite can never reach a newer texture.
    // Wrapping past 2^32 loads would take far longer than any session; skip 0 regardless.
    ++lastHandle_;
    if (lastHandle_ == 0) {
        ++lastHandle_;
    }
    textures_[lastHandle_] = std::move(image);
    return lastHandle_;
}

const RgbaImage* TextureTable::Find(std::uint32_t handle) const {
    const auto it = textures_.find(handle);
    return it == textures_.end() ? nullptr : &it->second;
}

bool TextureTable::Remove(std::uint32_t handle) {
    return textures_.erase(handle) > 0;
}
