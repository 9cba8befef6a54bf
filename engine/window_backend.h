// WindowBackend: the game's desktop window on SDL2, paced to the frame rate limit, with input
// taken from the window's events.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/engine_backend.h"
#include "engine/frame_log.h"
#include "engine/frame_pacer.h"
#include "engine/frame_wait.h"

class WindowBackend : public EngineBackend {
  public:
    static constexpr const char* kNoDisplayMessage =
        "No display found. Run with --headless to play without a window.";

    explicit WindowBackend(const TextureTable& textures);
    ~WindowBackend() override;

    bool Open(const EngineSettings& settings, std::string& error) override;
    SdlPainter* Painter() override { return painter_.get(); }
    float BeginFrame() override;
    bool PollInput(InputState& input, long long frame) override;
    void Present() override;
    void SetTitle(const std::string& title) override;
    void SetCursorHidden(bool hidden) override;
    bool GetClipboard(std::string& text) override;
    bool SetClipboard(const std::string& text) override;

  private:
    const TextureTable& textures_;
    bool videoStarted_ = false;
    SdlWindowPtr window_;
    SdlRendererPtr renderer_;
    SdlTexturePtr frame_;  // drawing goes here so the last frame can be read back
    std::unique_ptr<SdlPainter> painter_;
    // Deadlines in nanoseconds on the monotonic clock, which FrameWait sleeps on.
    std::optional<FramePacer> pacer_;
    FrameWait wait_;
    std::unique_ptr<FrameLog> frameLog_;
    std::int64_t lastFrameStart_ = 0;
    bool firstFrame_ = true;
    bool firstPoll_ = true;
};
