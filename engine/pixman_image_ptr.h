// PixmanImagePtr: a pixman image held in std::unique_ptr, released exactly once.
#pragma once

#include <pixman.h>

#include <memory>

struct PixmanImageDeleter {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};

using PixmanImagePtr = std::unique_ptr<pixman_image_t, PixmanImageDeleter>;
