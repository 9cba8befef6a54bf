#include "engine/window_backend.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/printable_text.h"
#include "engine/painter_choice.h"

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace {

[[maybe_unused]] bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// The game's key code of an SDL key, or 0 for keys the game does not know.
int KeyCode(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return 'A' + static_cast<int>(key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return '0' + static_cast<int>(key - SDLK_0);
    }
    switch (key) {
        case SDLK_SPACE:
            return HGE_KEY_SPACE;
        case SDLK_ESCAPE:
            return HGE_KEY_ESCAPE;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return HGE_KEY_ENTER;
        case SDLK_TAB:
            return HGE_KEY_TAB;
        case SDLK_BACKSPACE:
            return HGE_KEY_BACKSPACE;
        case SDLK_LEFT:
            return HGE_KEY_LEFT;
        case SDLK_UP:
            return HGE_KEY_UP;
        case SDLK_RIGHT:
            return HGE_KEY_RIGHT;
        case SDLK_DOWN:
            return HGE_KEY_DOWN;
        case SDLK_LSHIFT:
            return HGE_KEY_LSHIFT;
        case SDLK_RSHIFT:
            return HGE_KEY_RSHIFT;
        case SDLK_LCTRL:
            return HGE_KEY_LCTRL;
        case SDLK_RCTRL:
            return HGE_KEY_RCTRL;
        // '+' shares its key with '=' on most layouts.
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            return HGE_KEY_PLUS;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return HGE_KEY_MINUS;
        case SDLK_LEFTBRACKET:
            return HGE_KEY_LEFTBRACKET;
        case SDLK_RIGHTBRACKET:
            return HGE_KEY_RIGHTBRACKET;
        default:
            break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return HGE_KEY_F1 + static_cast<int>(key - SDLK_F1);
    }
    return 0;
}

int ButtonCode(Uint8 button) {
    if (button == SDL_BUTTON_LEFT) {
        return HGE_KEY_LBUTTON;
    }
    if (button == SDL_BUTTON_RIGHT) {
        return HGE_KEY_RBUTTON;
    }
    return 0;
}

hgeInputEvent KeyEvent(hgeInputEvent::Type type, int key) {
    hgeInputEvent event;
    event.type = type;
    event.key = key;
    return event;
}

ViewRect ToView(const SDL_Rect& rect) {
    return ViewRect{rect.x, rect.y, rect.w, rect.h};
}

// The usable area of the display the window is (or will be) on: the screen less the panels.
ViewRect UsableArea(int display) {
    SDL_Rect rect;
    if (SDL_GetDisplayUsableBounds(display, &rect) == 0 && rect.w > 0 && rect.h > 0) {
        return ToView(rect);
    }
    if (SDL_GetDisplayBounds(display, &rect) == 0 && rect.w > 0 && rect.h > 0) {
        return ToView(rect);
    }
    return ViewRect{0, 0, 960, 960};
}

hgeInputEvent MoveEvent(float x, float y) {
    hgeInputEvent event;
    event.type = hgeInputEvent::Type::MouseMove;
    event.x = x;
    event.y = y;
    return event;
}

// True when the renderer runs OpenGL on the processor (Mesa's llvmpipe and its kin, as
// under Xvfb or on a machine without a graphics driver). There every draw call costs about
// what SDL's own software renderer spends on a whole sprite, and a frame of a few hundred
// labelled bugs, a few thousand calls, no longer fits into its 20 ms.
bool DrawsWithSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    // The renderer's context is current once it exists.
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const std::string text(reinterpret_cast<const char*>(name));
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (text.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// SDL's own software renderer, or -1 when this SDL has none.
int SoftwareDriver() {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name != nullptr &&
            std::strcmp(info.name, "software") == 0) {
            return i;
        }
    }
    return -1;
}

// Whether the machine has a graphics device that OpenGL could run on. Without one, OpenGL
// can only run on the processor, so there is no point in trying it.
bool HasGraphicsDevice() {
#if defined(__linux__)
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", failed)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD")) {
            return true;
        }
    }
    return false;
#elif defined(__EMSCRIPTEN__)
    // A web page's graphics run behind WebGL, often on the processor: pixman's frame goes
    // onto the canvas as it does without a graphics device.
    return false;
#else
    return true;
#endif
}

SdlRendererPtr CreateSoftwareRenderer(SDL_Window* window, int driver) {
    // The software renderer's picture goes to the window as it is (shared memory on X11).
    // Otherwise SDL would show it through a texture of an OpenGL renderer, which on the
    // processor costs another copy of every frame and loads a whole shader compiler.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SdlRendererPtr(SDL_CreateRenderer(window, driver, 0));
}

// The window's renderer. One the user chose (SDL_RENDER_DRIVER) is taken as it is. Otherwise
// OpenGL on the processor is avoided: without a graphics device the software renderer is
// taken at once, and an accelerated renderer that turns out to run on the processor all the
// same (as under Xvfb) gives way to it.
SdlRendererPtr CreateRenderer(SDL_Window* window) {
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool userChose = chosen != nullptr && chosen[0] != '\0';
    const int software = userChose ? -1 : SoftwareDriver();
    if (software >= 0 && !HasGraphicsDevice()) {
        if (SdlRendererPtr renderer = CreateSoftwareRenderer(window, software)) {
            return renderer;
        }
    }
    SdlRendererPtr renderer(
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
    if (!renderer) {
        renderer.reset(SDL_CreateRenderer(window, -1, 0));
    }
    if (renderer && software >= 0 && DrawsWithSoftwareGl(renderer.get())) {
        renderer.reset();
        renderer = CreateSoftwareRenderer(window, software);
        if (!renderer) {
            // Slow drawing is better than none.
            renderer.reset(SDL_CreateRenderer(window, -1, 0));
        }
    }
    return renderer;
}

bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// An accelerated renderer that really runs on a graphics device; null where every renderer
// would draw on the processor, which pixman does faster. A renderer the user chose
// (SDL_RENDER_DRIVER) is taken as it is.
SdlRendererPtr CreateAcceleratedRenderer(SDL_Window* window) {
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (chosen != nullptr && chosen[0] != '\0') {
        return SdlRendererPtr(SDL_CreateRenderer(window, -1, 0));
    }
    if (!HasGraphicsDevice()) {
        return nullptr;
    }
    SdlRendererPtr renderer(
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
    if (renderer && (IsSoftware(renderer.get()) || DrawsWithSoftwareGl(renderer.get()))) {
        renderer.reset();
    }
    return renderer;
}

// The pixman format of a window surface whose pixels pixman can write directly.
pixman_format_code_t SurfaceFormat(const SDL_Surface* surface) {
    switch (surface->format->format) {
        case SDL_PIXELFORMAT_ARGB8888:
            return PIXMAN_a8r8g8b8;
        case SDL_PIXELFORMAT_RGB888:
            return PIXMAN_x8r8g8b8;
        case SDL_PIXELFORMAT_ABGR8888:
            return PIXMAN_a8b8g8r8;
        case SDL_PIXELFORMAT_BGR888:
            return PIXMAN_x8b8g8r8;
        case SDL_PIXELFORMAT_RGB565:
            return PIXMAN_r5g6b5;
        default:
            return static_cast<pixman_format_code_t>(0);
    }
}

}  // namespace

WindowBackend::WindowBackend(const TextureTable& textures) : textures_(textures) {}

WindowBackend::~WindowBackend() {
    painter_ = nullptr;
    sdlPainter_.reset();
    pixmanPainter_.reset();
    frame_.reset();
    renderer_.reset();
    window_.reset();
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool WindowBackend::CreateFittedWindow(const EngineSettings& settings, std::string& error) {
    playfield_ = settings.screenWidth;
    const ViewRect usable = UsableArea(0);
    ViewRect place = ViewFit::OpeningWindow(playfield_, usable, 0, 0, 0, 0);
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!settings.windowed) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_.reset(
        SDL_CreateWindow(settings.title.c_str(), place.x, place.y, place.w, place.h, flags));
    if (!window_) {
        error = std::string("Cannot create the window: ") + SDL_GetError();
        return false;
    }
    const int smallest = static_cast<int>(playfield_ * ViewFit::kMinScale);
    SDL_SetWindowMinimumSize(window_.get(), smallest, smallest);
    SDL_ShowWindow(window_.get());
    // The decorations are known once the window manager has framed the window; with them
    // the window may have to shrink or move to fit the usable area.
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (settings.windowed &&
        SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right) == 0 &&
        (top | left | bottom | right) != 0) {
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window_.get()));
        place = ViewFit::OpeningWindow(playfield_, UsableArea(display), left, top, right, bottom);
        SDL_SetWindowSize(window_.get(), place.w, place.h);
        SDL_SetWindowPosition(window_.get(), place.x, place.y);
    }
    return true;
}

void WindowBackend::LogGeometry(const char* what) const {
    int w = 0;
    int h = 0;
    int x = 0;
    int y = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    SDL_GetWindowPosition(window_.get(), &x, &y);
    int pixelW = w;
    int pixelH = h;
    SDL_GetWindowSizeInPixels(window_.get(), &pixelW, &pixelH);
    const ViewRect usable = UsableArea(std::max(0, SDL_GetWindowDisplayIndex(window_.get())));
    std::fprintf(
        stderr,
        "zemabugs: %s: %dx%d at %d,%d, %dx%d pixels, on a usable area of %dx%d at "
        "%d,%d%s\n",
        what, w, h, x, y, pixelW, pixelH, usable.w, usable.h, usable.x, usable.y,
        (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0 ? ", full screen" : "");
}

void WindowBackend::MatchTargetToWindow() {
    if (!renderer_) {
        return;
    }
    int pixelW = 0;
    int pixelH = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &pixelW, &pixelH);
    const bool exact = pixelW == playfield_ && pixelH == playfield_;
    if (frame_ || (exact && IsSoftware(renderer_.get())) ||
        !SDL_RenderTargetSupported(renderer_.get())) {
        return;
    }
    frame_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_TARGET, playfield_, playfield_));
    if (frame_) {
        // The game clears with alpha 0; the frame must not be blended onto the window.
        SDL_SetTextureBlendMode(frame_.get(), SDL_BLENDMODE_NONE);
        SDL_SetRenderTarget(renderer_.get(), frame_.get());
    }
}

bool WindowBackend::FullScreen() const {
    return window_ && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void WindowBackend::ToggleFullScreen() {
    SDL_Window* window = window_.get();
    // SDL may let go of the surface at once, before the event that tells of the new size.
    surfaceStale_ = true;
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0) {
        SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
        // A window manager puts a full-screen window on its display's corner; without one
        // (a bare X server) the window would keep its place and hang off the screen.
        SDL_Rect display;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display) == 0) {
            SDL_SetWindowPosition(window, display.x, display.y);
            SDL_PumpEvents();
        }
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(window, 0);
    // Not every window manager (nor an X server without one) gives the old size back.
    if (windowed_.w > 0 && windowed_.h > 0) {
        SDL_SetWindowSize(window, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
    }
}

void WindowBackend::ApplyPointer(InputState& input, int x, int y) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    const ViewPoint point =
        ViewFit::ToPlayfield(ViewFit::Destination(playfield_, w, h), playfield_, x, y);
    // The bars beside the playfield are outside it, as the desktop beyond the window is: the
    // pointer leaves there, held at the playfield's edge.
    pointerInView_ = point.inside;
    SetPointerOver(input, pointerInWindow_ && pointerInView_);
    input.Apply(MoveEvent(static_cast<float>(point.x), static_cast<float>(point.y)));
}

void WindowBackend::SetPointerOver(InputState& input, bool over) {
    if (over != pointerOver_) {
        pointerOver_ = over;
        input.Apply(KeyEvent(
            over ? hgeInputEvent::Type::PointerEnter : hgeInputEvent::Type::PointerLeave, 0));
    }
}

bool WindowBackend::Open(const EngineSettings& settings, std::string& error) {
#if !defined(__EMSCRIPTEN__)
    // A web page always has its canvas.
    if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) {
        error = kNoDisplayMessage;
        return false;
    }
#endif
    // The frame rate limit paces the game; waiting for the monitor as well would fight it.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("Cannot start the video system (") + SDL_GetError() +
                "). Run with --headless to play without a window.";
        return false;
    }
    videoStarted_ = true;
    // SDL quietly falls back to drivers that show nothing; a window there would be a lie.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
        std::strcmp(driver, "dummy") == 0) {
        error = kNoDisplayMessage;
        return false;
    }
    if (!CreateFittedWindow(settings, error)) {
        return false;
    }
    if (PainterChoiceFromEnvironment() == PainterChoice::Pixman) {
        renderer_ = CreateAcceleratedRenderer(window_.get());
        if (!renderer_) {
            // A renderer tried and dropped may have left OpenGL on the window; a fresh window
            // gives its surface to the frame without it.
            window_.reset();
            if (!CreateFittedWindow(settings, error)) {
                return false;
            }
            // The frame goes to the window as it is (shared memory on X11), not through
            // an OpenGL texture that on the processor costs another copy.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            pixmanPainter_ = std::make_unique<PixmanPainter>(settings.screenWidth,
                                                             settings.screenHeight, textures_);
            surfaceStale_ = true;
            if (!pixmanPainter_->Ready() || PixmanSurface() == nullptr) {
                error = std::string("Cannot draw into the window: ") + SDL_GetError();
                pixmanPainter_.reset();
                return false;
            }
        }
    } else {
        renderer_ = CreateRenderer(window_.get());
    }
    if (pixmanPainter_) {
        pixmanPainter_->SetFilter(settings.textureFilter);
        painter_ = pixmanPainter_.get();
    } else if (!renderer_) {
        error = std::string("Cannot create the renderer: ") + SDL_GetError();
        return false;
    }
    // The software renderer draws into the window's own picture, which holds the finished
    // frame until the next one is drawn: while the window is exactly the playfield, it can be
    // read back as it is and no frame pays for another copy. Otherwise (another renderer, or
    // a window of another size) drawing goes into a texture of the playfield's size first.
    MatchTargetToWindow();
    LogGeometry("Window opened");
    if (renderer_) {
        sdlPainter_ = std::make_unique<SdlPainter>(renderer_.get(), textures_);
        sdlPainter_->SetFilter(settings.textureFilter);
        painter_ = sdlPainter_.get();
    }
    SetCursorHidden(settings.hideMouse);
    pacer_.emplace(1'000'000'000, settings.fps);
#if defined(PR_SET_TIMERSLACK)
    // Sleeps may otherwise end up to 50 microseconds after the moment asked for.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
    frameLog_ = FrameLog::FromEnvironment();
    if (frameLog_ && !frameLog_->IsOpen()) {
        std::fprintf(stderr, "zemabugs: cannot write the frame log %s\n",
                     ShownPath(std::getenv("ZEMABUGS_FRAME_LOG")).c_str());
        frameLog_.reset();
    }
    firstFrame_ = true;
    firstPoll_ = true;
    pointerInView_ = true;
    return true;
}

float WindowBackend::BeginFrame() {
    if (pacer_) {
        // After a frame that showed nothing new (nothing moving) the next start is watched for
        // on the clock only for the shortest stretch: a still game costs next to nothing. When
        // the game is paused as well, only the player can change the next frame, and it is not
        // watched for at all. The deadlines stay the same, so the pace is kept.
        const std::int64_t deadline =
            static_cast<std::int64_t>(pacer_->NextDeadline(FrameWait::Now()));
        if (lastUnchanged_ && lastStill_) {
            wait_.Asleep(deadline);
        } else {
            wait_.Until(deadline, !lastUnchanged_);
        }
    }
    const std::int64_t now = FrameWait::Now();
    if (pacer_) {
        pacer_->Started(static_cast<std::uint64_t>(now));
    }
    float delta = 0.0f;
    if (!firstFrame_) {
        delta = static_cast<float>(static_cast<double>(now - lastFrameStart_) / 1e9);
    }
    firstFrame_ = false;
    lastFrameStart_ = now;
    if (frameLog_) {
        frameLog_->FrameStarted(now);
    }
    return delta;
}

bool WindowBackend::PollInput(InputState& input, long long /*frame*/) {
    if (firstPoll_ && window_) {
        // Events only report changes; where the pointer already is must be asked once.
        firstPoll_ = false;
        pointerInWindow_ = SDL_GetMouseFocus() == window_.get();
        pointerOver_ = pointerInWindow_;
        input.Apply(KeyEvent(pointerInWindow_ ? hgeInputEvent::Type::PointerEnter
                                              : hgeInputEvent::Type::PointerLeave,
                             0));
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        if (pointerInWindow_) {
            ApplyPointer(input, x, y);
        }
    }
    // SDL types text only while asked to: while the game takes a name.
    if (input.TextInput() != textInputOn_) {
        textInputOn_ = input.TextInput();
        if (textInputOn_) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_TEXTINPUT: {
                hgeInputEvent typed;
                typed.type = hgeInputEvent::Type::Text;
                typed.text = event.text.text;
                input.Apply(typed);
                break;
            }
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    open = false;
                } else if (event.window.event == SDL_WINDOWEVENT_ENTER) {
                    pointerInWindow_ = true;
                    SetPointerOver(input, pointerInView_);
                } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                    pointerInWindow_ = false;
                    SetPointerOver(input, false);
                } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // Resized, maximised or made full screen, by F11 or by the desktop.
                    surfaceStale_ = true;
                    MatchTargetToWindow();
                    LogGeometry("Window resized");
                } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    reshow_ = true;
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Releases that happen elsewhere never reach us; do not keep keys stuck.
                    input.ReleaseAll();
                    hgeInputEvent lost;
                    lost.type = hgeInputEvent::Type::FocusLost;
                    input.Apply(lost);
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    hgeInputEvent gained;
                    gained.type = hgeInputEvent::Type::FocusGained;
                    input.Apply(gained);
                }
                break;
            case SDL_KEYDOWN:
                if (event.key.repeat == 0 && event.key.keysym.sym == SDLK_F11) {
                    ToggleFullScreen();
                } else if (event.key.repeat == 0) {
                    if (const int key = KeyCode(event.key.keysym.sym); key != 0) {
                        input.Apply(KeyEvent(hgeInputEvent::Type::KeyDown, key));
                    }
                }
                break;
            case SDL_KEYUP:
                if (const int key = KeyCode(event.key.keysym.sym); key != 0) {
                    input.Apply(KeyEvent(hgeInputEvent::Type::KeyUp, key));
                }
                break;
            case SDL_MOUSEWHEEL: {
                int notches = event.wheel.y;
                if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                    notches = -notches;
                }
                hgeInputEvent wheel;
                wheel.type = hgeInputEvent::Type::Wheel;
                wheel.key = notches;
                input.Apply(wheel);
                break;
            }
            case SDL_MOUSEMOTION:
                ApplyPointer(input, event.motion.x, event.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                ApplyPointer(input, event.button.x, event.button.y);
                // A press on the bars is not a press on the playfield (its edge holds the
                // footer's links); a release always counts, so a drag never sticks.
                if (event.type == SDL_MOUSEBUTTONDOWN && !pointerInView_) {
                    break;
                }
                if (const int key = ButtonCode(event.button.button); key != 0) {
                    input.Apply(KeyEvent(event.type == SDL_MOUSEBUTTONDOWN
                                             ? hgeInputEvent::Type::KeyDown
                                             : hgeInputEvent::Type::KeyUp,
                                         key));
                }
                break;
            default:
                break;
        }
    }
    return open;
}

void WindowBackend::Present() {
    lastUnchanged_ = false;
    if (pixmanPainter_) {
        PresentPixmanFrame();
    } else if (!renderer_) {
        return;
    } else if (frame_) {
        SDL_SetRenderTarget(renderer_.get(), nullptr);
        // The bars beside the playfield in the game's background colour.
        const std::uint32_t bars = painter_ ? painter_->ClearColour() : 0xFF000000u;
        SDL_SetRenderDrawColor(renderer_.get(), static_cast<Uint8>(bars >> 16),
                               static_cast<Uint8>(bars >> 8), static_cast<Uint8>(bars), 255);
        SDL_RenderClear(renderer_.get());
        int pixelW = 0;
        int pixelH = 0;
        SDL_GetRendererOutputSize(renderer_.get(), &pixelW, &pixelH);
        const ViewRect view = ViewFit::Destination(playfield_, pixelW, pixelH);
        const SDL_Rect destination{view.x, view.y, view.w, view.h};
        // Smooth when shrinking, so thin lines do not drop out; sharp at whole scales.
        SDL_SetTextureScaleMode(
            frame_.get(), view.w % playfield_ == 0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_RenderCopy(renderer_.get(), frame_.get(), nullptr, &destination);
        SDL_RenderPresent(renderer_.get());
        SDL_SetRenderTarget(renderer_.get(), frame_.get());
    } else {
        SDL_RenderPresent(renderer_.get());
    }
    if (frameLog_) {
        frameLog_->FrameShown(FrameWait::Now());
    }
}

void WindowBackend::PresentUnchanged(bool timeStill) {
    lastUnchanged_ = true;
    lastStill_ = timeStill;
    // The picture on show is the last one; the window only needs it again when it lost it.
    if (pixmanPainter_ && (surfaceStale_ || reshow_)) {
        PresentPixmanFrame();
    }
    if (frameLog_) {
        frameLog_->FrameShown(FrameWait::Now());
    }
}

SDL_Surface* WindowBackend::PixmanSurface() {
    if (!surfaceStale_) {
        return surface_;
    }
    // Asking SDL for the surface frees the old one, which may hold the picture.
    pixmanPainter_->DrawIntoOwnPixels();
    surface_ = window_ ? SDL_GetWindowSurface(window_.get()) : nullptr;
    surfaceStale_ = false;
    barsDrawn_ = false;
    if (surface_ == nullptr) {
        return nullptr;
    }
    const Uint32 format = surface_->format->format;
    const ViewRect view = ViewFit::Destination(playfield_, surface_->w, surface_->h);
    // A surface without alpha has the frame's layout too: the desktop ignores the fourth byte.
    const bool sameLayout = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
    if (sameLayout && view.w == pixmanPainter_->Width() && view.h == pixmanPainter_->Height() &&
        surface_->pitch % 4 == 0 && !SDL_MUSTLOCK(surface_)) {
        auto* pixels = static_cast<std::uint32_t*>(surface_->pixels);
        const int stride = surface_->pitch / 4;
        pixmanPainter_->DrawInto(pixels + static_cast<std::ptrdiff_t>(view.y) * stride + view.x,
                                 stride);
    }
    return surface_;
}

void WindowBackend::FillBars(SDL_Surface* surface, const ViewRect& view, std::uint32_t argb) {
    const Uint32 colour = SDL_MapRGB(surface->format, static_cast<Uint8>(argb >> 16),
                                     static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb));
    const SDL_Rect bars[] = {
        {0, 0, surface->w, view.y},
        {0, view.y + view.h, surface->w, surface->h - view.y - view.h},
        {0, view.y, view.x, view.h},
        {view.x + view.w, view.y, surface->w - view.x - view.w, view.h},
    };
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) {
            SDL_FillRect(surface, &bar, colour);
        }
    }
}

void WindowBackend::PresentPixmanFrame() {
    SDL_Surface* surface = PixmanSurface();
    if (surface == nullptr) {
        return;
    }
    reshow_ = false;
    const int width = pixmanPainter_->Width();
    const int height = pixmanPainter_->Height();
    const ViewRect view = ViewFit::Destination(playfield_, surface->w, surface->h);
    const SDL_Rect to{view.x, view.y, view.w, view.h};
    // The bars beside the playfield in the game's background colour.
    const std::uint32_t bars = pixmanPainter_->ClearColour();
    pixman_image_t* frame = pixmanPainter_->Frame();
    if (!pixmanPainter_->DrawsIntoOwnPixels()) {
        // Drawn in place: only the bars may need drawing, when their colour changes.
        if (!barsDrawn_ || bars != barsColour_) {
            FillBars(surface, view, bars);
            barsDrawn_ = true;
            barsColour_ = bars;
        }
        if (SDL_UpdateWindowSurface(window_.get()) != 0) {
            surfaceStale_ = true;
        }
        return;
    }
    if (to.w != surface->w || to.h != surface->h) {
        FillBars(surface, view, bars);
    }
    const pixman_format_code_t format = SurfaceFormat(surface);
    if (format != 0 && SDL_LockSurface(surface) == 0) {
        PixmanImagePtr target(pixman_image_create_bits(format, surface->w, surface->h,
                                                       static_cast<std::uint32_t*>(surface->pixels),
                                                       surface->pitch));
        if (target && ScaledSmoothly(to.w, to.h)) {
            pixman_image_composite32(PIXMAN_OP_SRC, Scaled(frame, view), nullptr, target.get(), 0,
                                     0, 0, 0, to.x, to.y, to.w, to.h);
        } else if (target) {
            // At 1x, and at whole enlargements, where every pixel simply repeats; other
            // enlargements blend neighbouring pixels, which no stroke can fall between.
            const bool scaled = to.w != width || to.h != height;
            if (scaled) {
                pixman_transform_t transform;
                pixman_transform_init_scale(&transform, pixman_int_to_fixed(width) / to.w,
                                            pixman_int_to_fixed(height) / to.h);
                pixman_image_set_transform(frame, &transform);
                const bool whole = to.w % width == 0 && to.h % height == 0;
                pixman_image_set_filter(
                    frame, whole ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
            }
            pixman_image_composite32(PIXMAN_OP_SRC, frame, nullptr, target.get(), 0, 0, 0, 0, to.x,
                                     to.y, to.w, to.h);
            if (scaled) {
                pixman_image_set_transform(frame, nullptr);
                pixman_image_set_filter(frame, PIXMAN_FILTER_NEAREST, nullptr, 0);
            }
        }
        SDL_UnlockSurface(surface);
    } else {
        // A surface of another layout: SDL converts while it copies.
        pixman_image_t* shown = ScaledSmoothly(to.w, to.h) ? Scaled(frame, view) : frame;
        SdlSurfacePtr source(SDL_CreateRGBSurfaceWithFormatFrom(
            pixman_image_get_data(shown), pixman_image_get_width(shown),
            pixman_image_get_height(shown), 32, pixman_image_get_stride(shown),
            SDL_PIXELFORMAT_ARGB8888));
        if (source) {
            SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_NONE);
            SDL_Rect destination = to;
            SDL_BlitScaled(source.get(), nullptr, surface, &destination);
        }
    }
    if (SDL_UpdateWindowSurface(window_.get()) != 0) {
        surfaceStale_ = true;
    }
}

bool WindowBackend::ScaledSmoothly(int w, int h) const {
    const int width = pixmanPainter_->Width();
    const int height = pixmanPainter_->Height();
    if (w == width && h == height) {
        return false;
    }
    // Shrinking goes through the box filter; enlarging through pixman's own filters.
    return w < width || h < height;
}

pixman_image_t* WindowBackend::Scaled(pixman_image_t* frame, const ViewRect& to) {
    scaler_.Scale(pixman_image_get_data(frame), pixman_image_get_width(frame),
                  pixman_image_get_height(frame), pixman_image_get_stride(frame), to.w, to.h);
    if (!scaled_ || pixman_image_get_data(scaled_.get()) != scaler_.Pixels() ||
        pixman_image_get_width(scaled_.get()) != to.w ||
        pixman_image_get_height(scaled_.get()) != to.h) {
        scaled_.reset(pixman_image_create_bits(PIXMAN_a8r8g8b8, to.w, to.h, scaler_.Pixels(),
                                               to.w * static_cast<int>(sizeof(std::uint32_t))));
    }
    return scaled_ ? scaled_.get() : frame;
}

void WindowBackend::SetTitle(const std::string& title) {
    if (window_) {
        SDL_SetWindowTitle(window_.get(), title.c_str());
    }
}

void WindowBackend::SetCursorHidden(bool hidden) {
    if (videoStarted_) {
        SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
    }
}

bool WindowBackend::GetClipboard(std::string& text) {
    text.clear();
    if (SDL_HasClipboardText() != SDL_TRUE) {
        return false;
    }
    char* got = SDL_GetClipboardText();
    if (got == nullptr) {
        return false;
    }
    text = got;
    SDL_free(got);
    return true;
}

bool WindowBackend::SetClipboard(const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0;
}
