// loadGraphics: the start-up loader of the game's two fonts and four graphics.
#pragma once

#include <memory>

#include "gfx/hge_font.h"
#include "scene/drom.h"

// Creates both fonts from "graphics\font.fnt" and "graphics\fontsmall.fnt", then registers in
// the scene, in this order, the logo (under the name makerAddress), "mouse cursor", "zbugbug"
// and "zbugstone" with their frame strips, colours, hot spots and collision circles. Returns
// true when loading failed: a font object could not be made or an image did not load. What
// was loaded before the failure stays in place. A font file that cannot be read does not fail
// the loading; that font simply has no glyphs.
bool loadGraphics(DROM& scene, const char* makerAddress, std::unique_ptr<hgeFont>& mainFont,
                  std::unique_ptr<hgeFont>& smallFont);
