#include "engine/desktop_dialog.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

}  // namespace

bool DesktopDialog::Show(const std::string& text, const std::string& caption, bool error) {
    // Without a display SDL could only fail, perhaps slowly; the caller prints instead.
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        return false;
    }
    const Uint32 flags = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    return SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr) == 0;
}
