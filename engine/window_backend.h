// WindowBackend: the game's desktop window on SDL2, paced to the frame rate limit, with input
// taken from the window's events. An accelerated renderer draws with SDL; wherever drawing
// would happen on the processor anyway, pixman draws the frame and it goes to the window's
// own surface.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/engine_backend.h"
#include "engine/frame_log.h"
#include "engine/frame_pacer.h"
#include "engine/frame_scaler.h"
#include "engine/frame_wait.h"
#include "engine/pixman_painter.h"
#include "engine/sdl_painter.h"
#include "engine/view_fit.h"

class WindowBackend : public EngineBackend {
  public:
    static constexpr const char* kNoDisplayMessage =
        "No display found. Run with --headless to play without a window.";

    explicit WindowBackend(const TextureTable& textures);
    ~WindowBackend() override;

    bool Open(const EngineSettings& settings, std::string& error) override;
    ::Painter* Painter() override { return painter_; }
    float BeginFrame() override;
    bool PollInput(InputState& input, long long frame) override;
    void Present() override;
    void PresentUnchanged(bool timeStill) override;
    void SetTitle(const std::string& title) override;
    void SetCursorHidden(bool hidden) override;
    bool FullScreen() const override;
    bool GetClipboard(std::string& text) override;
    bool SetClipboard(const std::string& text) override;
    // The SDL window, null until Open succeeded; for the window tests.
    SDL_Window* NativeWindow() const { return window_.get(); }

  private:
    // Puts pixman's finished frame on the window's surface, in the playfield's rectangle.
    void PresentPixmanFrame();
    // Whether a frame shown w x h goes through the box filter: every size smaller than the
    // frame (enlargements are blended by pixman, or repeat pixels at whole scales).
    bool ScaledSmoothly(int w, int h) const;
    // The frame resampled to the rectangle's size (the frame itself if that fails).
    pixman_image_t* Scaled(pixman_image_t* frame, const ViewRect& to);
    // The window's surface for pixman's frame, made again after the window changed size.
    // Where the playfield fills it at 1x in the frame's own layout, pixman draws straight
    // into it and showing a frame copies nothing.
    SDL_Surface* PixmanSurface();
    // Fills the surface outside the playfield's rectangle with the bars' colour.
    void FillBars(SDL_Surface* surface, const ViewRect& view, std::uint32_t argb);
    // Opens the window at the size that fits its display (see ViewFit::OpeningWindow).
    bool CreateFittedWindow(const EngineSettings& settings, std::string& error);
    // Draws into a playfield-sized texture whenever the window's pixels are not the
    // playfield's own, so the frame can be scaled into the window.
    void MatchTargetToWindow();
    // Full screen on the desktop's resolution, or back to the window it was.
    void ToggleFullScreen();
    // The pointer at a point in window coordinates, moved onto the playfield; on the bars
    // beside it the pointer counts as outside.
    void ApplyPointer(InputState& input, int x, int y);
    // Tells the game when the pointer comes over the playfield or leaves it.
    void SetPointerOver(InputState& input, bool over);
    // One line in the log: the window's size, scale and display.
    void LogGeometry(const char* what) const;

    const TextureTable& textures_;
    int playfield_ = 960;
    ViewRect windowed_;  // where the window was before it went full screen
    bool videoStarted_ = false;
    SdlWindowPtr window_;
    SdlRendererPtr renderer_;
    SdlTexturePtr frame_;  // drawing goes here so the last frame can be read back
    std::unique_ptr<SdlPainter> sdlPainter_;
    std::unique_ptr<PixmanPainter> pixmanPainter_;  // set when the window shows pixman's frame
    FrameScaler scaler_;                            // the frame shown at any size but 1x
    PixmanImagePtr scaled_;  // the scaler's picture, for compositing onto the window
    // The surface pixman's frame goes to. SDL frees it when it makes a new one (after a
    // change of size), so pixman leaves it for its own pixels first.
    SDL_Surface* surface_ = nullptr;
    bool surfaceStale_ = true;    // the window changed size: the surface must be asked again
    bool reshow_ = false;         // the desktop lost the window's picture (it was uncovered)
    bool lastUnchanged_ = false;  // the last frame showed nothing new
    bool lastStill_ = false;      // ... and no game time ran in it
    bool barsDrawn_ = false;      // the bars beside a playfield drawn in place are up
    std::uint32_t barsColour_ = 0;
    ::Painter* painter_ = nullptr;
    // Deadlines in nanoseconds on the monotonic clock, which FrameWait sleeps on.
    std::optional<FramePacer> pacer_;
    FrameWait wait_;
    std::unique_ptr<FrameLog> frameLog_;
    std::int64_t lastFrameStart_ = 0;
    bool firstFrame_ = true;
    bool firstPoll_ = true;
    // Whether SDL is asked to type text; SDL starts with it on, so the first poll turns it off.
    bool textInputOn_ = true;
    bool pointerInWindow_ = false;
    bool pointerInView_ = true;
    bool pointerOver_ = true;
};
