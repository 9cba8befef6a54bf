// HeadlessBackend: renders every frame into an offscreen picture with a manual clock and takes
// its input from a script, so runs are repeatable without any display. Pixman draws the
// picture; SDL's software renderer does when ZEMABUGS_PAINTER=sdl.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/engine_backend.h"
#include "engine/pixman_painter.h"
#include "engine/sdl_painter.h"

class HeadlessBackend : public EngineBackend {
  public:
    HeadlessBackend(std::vector<std::pair<long long, hgeInputEvent>> script,
                    const TextureTable& textures);
    ~HeadlessBackend() override;

    bool Open(const EngineSettings& settings, std::string& error) override;
    ::Painter* Painter() override { return painter_; }
    float BeginFrame() override { return step_; }
    bool PollInput(InputState& input, long long frame) override;
    void Present() override;
    void SetTitle(const std::string&) override {}
    void SetCursorHidden(bool) override {}
    bool FullScreen() const override { return fullScreen_; }

  private:
    std::vector<std::pair<long long, hgeInputEvent>> script_;
    std::size_t nextEvent_ = 0;
    // The script closed the window.
    bool closed_ = false;
    // Full screen as a window would be: as opened, then F11 turns it on and off.
    bool fullScreen_ = false;
    const TextureTable& textures_;
    float step_ = 0.02f;
    SdlSurfacePtr surface_;
    SdlRendererPtr renderer_;
    std::unique_ptr<SdlPainter> sdlPainter_;
    std::unique_ptr<PixmanPainter> pixmanPainter_;
    ::Painter* painter_ = nullptr;
};
