// BrowserBackend: the game on a web page's canvas. The window backend's letterbox, pointer
// mapping and input carry over as they are; the page's animation frames drive the loop, so
// each frame is one fixed step of game time, and the clipboard is the browser's.
#pragma once

#include "engine/window_backend.h"

class BrowserBackend : public WindowBackend {
  public:
    explicit BrowserBackend(const TextureTable& textures);

    bool Open(const EngineSettings& settings, std::string& error) override;
    // The page's loop decides when a frame runs (see StepClock); its step is always the
    // nominal frame time, so game time moves at exactly the frame rate.
    float BeginFrame() override { return step_; }
    bool GetClipboard(std::string& text) override;
    bool SetClipboard(const std::string& text) override;

  private:
    float step_ = 0.02f;
};
