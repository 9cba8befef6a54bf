// TextureTable: the decoded textures of the engine, each under a handle that is never reused.
#pragma once

#include <cstdint>
#include <map>

#include "engine/rgba_image.h"

class TextureTable {
  public:
    // Stores the picture and returns its new handle (never 0).
    std::uint32_t Add(RgbaImage image);
    // The picture of a handle, or null for 0, a freed handle or a foreign value.
    const RgbaImage* Find(std::uint32_t handle) const;
    // Forgets the handle; false when it was not there.
    bool Remove(std::uint32_t handle);
    std::size_t Count() const { return textures_.size(); }

  private:
    std::map<std::uint32_t, RgbaImage> textures_;
    std::uint32_t lastHandle_ = 0;
};
