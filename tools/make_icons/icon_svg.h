// IconSvg: an icon drawing as a scalable SVG document for the hicolor theme's scalable folder.
#pragma once

#include <string>
#include <vector>

#include "tools/make_icons/icon_drawing.h"

std::string IconSvg(const std::vector<IconShape>& shapes);
