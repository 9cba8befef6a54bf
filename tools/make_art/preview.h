// Preview: the art enlarged and tinted over the playfield's colour, to judge it by eye.
#pragma once

#include <vector>

#include "tools/make_art/art_set.h"

// Bug frames four times enlarged in the plain, a pink-red and a dark-grey tint; the stone
// frames enlarged; sprites at their true size; and the logo at full strength and half faded.
Image MakePreview(const std::vector<ArtFile>& art);
