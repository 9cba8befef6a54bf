// IconRaster: an icon drawing rendered at one pixel size, each pixel the average of a grid of
// samples (more for small icons, whose every edge pixel counts), mixed in linear light.
#pragma once

#include <vector>

#include "tools/make_icons/icon_drawing.h"
#include "tools/make_icons/icon_image.h"

IconImage RenderIcon(const std::vector<IconShape>& shapes, int size);

// Whether the point (x, y) in icon units lies inside the shape.
bool ShapeContains(const IconShape& shape, float x, float y);
