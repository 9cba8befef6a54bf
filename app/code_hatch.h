// HatchFromCodeText: a bug hatched on the field from a genome code's text, as Ctrl+V and a
// code given at the start hatch it, with the notice that tells how it went.
#pragma once

#include <string>

class GameHub;

// Hatches the bug of `text` at (x, y): "Hatched <name> from its code", or a notice saying why
// nothing hatched (not a code, no room left). True when a bug hatched.
bool HatchFromCodeText(GameHub& hub, const std::string& text, float x, float y);
