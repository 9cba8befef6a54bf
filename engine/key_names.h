// KeyNames: the names by which input scripts and the key card call the game's keys, and their
// key codes.
#pragma once

#include <string_view>

namespace KeyNames {

// The key code of a script name: A-Z, 0-9 and the named keys (TAB, F1...F12, SPACE, ESCAPE,
// ENTER, PLUS, MINUS, LCTRL, RCTRL, LSHIFT, RSHIFT, UP, DOWN, LEFT, RIGHT); 0 for any other
// text, lower case included.
int CodeOf(std::string_view name);

// The script name of a key code, or an empty text for a code without one.
std::string_view NameOf(int code);

// Every named key as one line of text, for error messages.
std::string_view Summary();

}  // namespace KeyNames
