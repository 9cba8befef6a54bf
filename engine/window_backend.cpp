#include "engine/window_backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace {

bool EnvSet(const char* name) {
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

}  // namespace

WindowBackend::WindowBackend(const TextureTable& textures) : textures_(textures) {}

WindowBackend::~WindowBackend() {
    painter_.reset();
    frame_.reset();
    renderer_.reset();
    window_.reset();
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool WindowBackend::Open(const EngineSettings& settings, std::string& error) {
    if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) {
        error = kNoDisplayMessage;
        return false;
    }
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
    const Uint32 windowFlags =
        settings.windowed ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP);
    window_.reset(SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, settings.screenWidth,
                                   settings.screenHeight, windowFlags));
    if (!window_) {
        error = std::string("Cannot create the window: ") + SDL_GetError();
        return false;
    }
    renderer_ = CreateRenderer(window_.get());
    if (!renderer_) {
        error = std::string("Cannot create the renderer: ") + SDL_GetError();
        return false;
    }
    // Playfield pixels stay playfield pixels, also in full screen.
    SDL_RenderSetLogicalSize(renderer_.get(), settings.screenWidth, settings.screenHeight);
    // The software renderer draws into the window's own picture, which holds the finished
    // frame until the next one is drawn: it can be read back as it is, and no frame pays for
    // copying the whole window once more. Other renderers draw into a texture first.
    if (!IsSoftware(renderer_.get()) && SDL_RenderTargetSupported(renderer_.get())) {
        frame_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, settings.screenWidth,
                                       settings.screenHeight));
        if (frame_) {
            // The game clears with alpha 0; the frame must not be blended onto the window.
            SDL_SetTextureBlendMode(frame_.get(), SDL_BLENDMODE_NONE);
            SDL_SetRenderTarget(renderer_.get(), frame_.get());
        }
    }
    painter_ = std::make_unique<SdlPainter>(renderer_.get(), textures_);
    painter_->SetFilter(settings.textureFilter);
    SetCursorHidden(settings.hideMouse);
    pacer_.emplace(1'000'000'000, settings.fps);
#if defined(PR_SET_TIMERSLACK)
    // Sleeps may otherwise end up to 50 microseconds after the moment asked for.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
    frameLog_ = FrameLog::FromEnvironment();
    if (frameLog_ && !frameLog_->IsOpen()) {
        std::fprintf(stderr, "zemabugs: cannot write the frame log %s\n",
                     std::getenv("ZEMABUGS_FRAME_LOG"));
        frameLog_.reset();
    }
    firstFrame_ = true;
    firstPoll_ = true;
    return true;
}

float WindowBackend::BeginFrame() {
    if (pacer_) {
        wait_.Until(pacer_->NextDeadline(FrameWait::Now()));
    }
    const std::int64_t now = FrameWait::Now();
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
        const bool inside = SDL_GetMouseFocus() == window_.get();
        input.Apply(KeyEvent(
            inside ? hgeInputEvent::Type::PointerEnter : hgeInputEvent::Type::PointerLeave, 0));
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        if (inside) {
            input.Apply(MoveEvent(static_cast<float>(x), static_cast<float>(y)));
        }
    }
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    open = false;
                } else if (event.window.event == SDL_WINDOWEVENT_ENTER) {
                    input.Apply(KeyEvent(hgeInputEvent::Type::PointerEnter, 0));
                } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                    input.Apply(KeyEvent(hgeInputEvent::Type::PointerLeave, 0));
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Releases that happen elsewhere never reach us; do not keep keys stuck.
                    input.ReleaseAll();
                }
                break;
            case SDL_KEYDOWN:
                if (event.key.repeat == 0) {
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
                input.Apply(MoveEvent(static_cast<float>(event.motion.x),
                                      static_cast<float>(event.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                input.Apply(MoveEvent(static_cast<float>(event.button.x),
                                      static_cast<float>(event.button.y)));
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
    if (!renderer_) {
        return;
    }
    if (frame_) {
        SDL_SetRenderTarget(renderer_.get(), nullptr);
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
        SDL_RenderCopy(renderer_.get(), frame_.get(), nullptr, nullptr);
        SDL_RenderPresent(renderer_.get());
        SDL_SetRenderTarget(renderer_.get(), frame_.get());
    } else {
        SDL_RenderPresent(renderer_.get());
    }
    if (frameLog_) {
        frameLog_->FrameShown(FrameWait::Now());
    }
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
