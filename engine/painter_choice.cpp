/*
 * Looks the painter choice up in the environment afresh on each call.
 */
#include "engine/painter_choice.h"

#include <cstdlib>
#include <cstring>

PainterChoice PainterChoiceFromEnvironment() {
    const char* value = std::getenv("ZEMABUGS_PAINTER");
    // Unset gives null, which strcmp cannot take; case counts, so "SDL" gives Pixman.
    return value != nullptr && std::strcmp(value, "sdl") == 0 ? PainterChoice::Sdl
                                                              : PainterChoice::Pixman;
}
