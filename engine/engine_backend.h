// EngineBackend: the platform half of the engine: somewhere to draw, the pace and time step of
// frames, and the input that reaches each frame. A window and a headless backend exist.
#pragma once

#include <string>

#include "engine/engine_settings.h"
#include "engine/input_state.h"
#include "engine/painter.h"

class EngineBackend {
  public:
    virtual ~EngineBackend() = default;

    // Creates the drawing surface (and window); false with a reason on failure.
    virtual bool Open(const EngineSettings& settings, std::string& error) = 0;
    // Null until Open succeeded.
    virtual ::Painter* Painter() = 0;
    // Waits until the next frame is due; returns the frame's time step in seconds.
    virtual float BeginFrame() = 0;
    // Feeds the input that arrived for the frame about to run (frame 1 is the first);
    // false when the user asked to close the window (or the script closed it).
    virtual bool PollInput(InputState& input, long long frame) = 0;
    // Shows the finished frame.
    virtual void Present() = 0;
    // The frame repeated the last one and was not drawn: the painter's picture is the one
    // shown last, and it stays on show. `timeStill` says that no game time ran in it (the
    // game is paused), so only the player's input can change the next frame.
    virtual void PresentUnchanged(bool /*timeStill*/) {}
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetCursorHidden(bool hidden) = 0;
    // Whether the game fills the screen now (F11, the desktop's own action, or so opened).
    virtual bool FullScreen() const { return false; }
    // The desktop's clipboard; a backend without one holds no text and refuses to take any.
    virtual bool GetClipboard(std::string& text) {
        text.clear();
        return false;
    }
    virtual bool SetClipboard(const std::string& /*text*/) { return false; }
};
