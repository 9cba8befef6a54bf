// Canvas: an anti-aliased drawing surface. Every pixel holds 4 x 4 samples; shapes are filled
// sample by sample and Resolve averages them into the final pixels.
#pragma once

#include <functional>
#include <vector>

#include "tools/make_art/color.h"
#include "tools/make_art/image.h"
#include "tools/make_art/shape.h"

// The colour of a shape at a point (pixel coordinates); lets a fill carry gradients and shading.
using Paint = std::function<Rgba(Vec2)>;

Paint Solid(Rgba colour);

class Canvas {
  public:
    static constexpr int kSamples = 4;  // per pixel along each axis

    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Blends the paint over every sample inside the shape; the parts outside the canvas are
    // left out.
    void Fill(const Shape& shape, const Paint& paint);
    void Fill(const Shape& shape, Rgba colour) { Fill(shape, Solid(colour)); }

    // Averages the samples into straight-alpha pixels. Fully transparent pixels take the colour
    // of their visible neighbours, so that a filtered, scaled sprite gets no dark fringe.
    Image Resolve() const;

  private:
    struct Premultiplied {
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        float a = 0.0f;
    };

    int width_;
    int height_;
    std::vector<Premultiplied> samples_;
};
