/*
 * Asks SDL and libzip for their versions at run time and joins the answers into one line.
 */
#include "engine/library_versions.h"

#include <SDL.h>
#include <zip.h>

std::string LibraryVersions::Describe() {
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    const char* zip = zip_libzip_version();
    return "SDL " + std::to_string(sdl.major) + "." + std::to_string(sdl.minor) + "." +
           std::to_string(sdl.patch) + ", libzip " + (zip != nullptr ? zip : "unknown");
}
