// The real window on an X server of a known size (ctest runs this under Xvfb, once per screen
// size, with the size in ZEMA_XVFB_SCREEN): the size it opens at, and real pointer moves
// mapped onto the playfield at the corners, the centre and the footer's hover border.
#include "engine/window_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/engine_settings.h"
#include "engine/hge.h"
#include "engine/input_state.h"
#include "engine/sdl_painter.h"
#include "engine/texture_table.h"

namespace {

constexpr int kPlayfield = 960;
// The footer's links light while the pointer is below this playfield row.
constexpr int kFooterBorder = 940;

struct Screen {
    std::string name;
    int width;
    int height;
    int window;     // the side the window opens at
    int footerRow;  // the first window row whose pointer lights the footer links
};

const std::vector<Screen> kScreens = {
    {"1280x800", 1280, 800, 800, 784},
    {"1366x768", 1366, 768, 768, 753},
    {"1920x1080", 1920, 1080, 960, 941},
    {"3840x2160", 3840, 2160, 960, 941},
};

// SDL keeps a few things for the whole process once video has started; they are handed
// back when the last test is done. (libdbus keeps one buffer even so: see lsan.supp.)
class SdlShutdown : public ::testing::Environment {
  public:
    void TearDown() override { SDL_Quit(); }
};
const auto* const kSdlShutdown = ::testing::AddGlobalTestEnvironment(new SdlShutdown);

const Screen* ThisScreen() {
    const char* name = std::getenv("ZEMA_XVFB_SCREEN");
    for (const Screen& screen : kScreens) {
        if (name != nullptr && screen.name == name) {
            return &screen;
        }
    }
    return nullptr;
}

class WindowFit : public ::testing::Test {
  protected:
    void SetUp() override {
        screen_ = ThisScreen();
        if (screen_ == nullptr) {
            GTEST_SKIP() << "runs under Xvfb with ZEMA_XVFB_SCREEN set (see CMakeLists.txt)";
        }
        settings_.screenWidth = kPlayfield;
        settings_.screenHeight = kPlayfield;
        settings_.windowed = true;
        settings_.hideMouse = false;
        settings_.title = "window fit test";
        std::string error;
        ASSERT_TRUE(backend_.Open(settings_, error)) << error;
        window_ = backend_.NativeWindow();
        Pump();
    }

    void Pump() {
        for (int i = 0; i < 5; ++i) {
            backend_.PollInput(input_, ++frame_);
            SDL_Delay(2);
        }
    }

    // Puts the real pointer at window point (x, y) and returns where the game sees it once
    // the move has come through (or after a second, whatever it is then).
    std::pair<int, int> PointAt(int x, int y, int expectX, int expectY) {
        SDL_WarpMouseInWindow(window_, x, y);
        for (int i = 0; i < 500; ++i) {
            backend_.PollInput(input_, ++frame_);
            if (static_cast<int>(input_.MouseX()) == expectX &&
                static_cast<int>(input_.MouseY()) == expectY) {
                break;
            }
            SDL_Delay(2);
        }
        return {static_cast<int>(input_.MouseX()), static_cast<int>(input_.MouseY())};
    }

    // Waits until the window has the place and size asked for.
    bool WaitForPlace(int x, int y, int w, int h) {
        for (int i = 0; i < 500; ++i) {
            backend_.PollInput(input_, ++frame_);
            int nowW = 0;
            int nowH = 0;
            int nowX = 0;
            int nowY = 0;
            SDL_GetWindowSize(window_, &nowW, &nowH);
            SDL_GetWindowPosition(window_, &nowX, &nowY);
            if (nowW == w && nowH == h && nowX == x && nowY == y) {
                return true;
            }
            SDL_Delay(2);
        }
        return false;
    }

    void PressF11() {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.windowID = SDL_GetWindowID(window_);
            event.key.keysym.sym = SDLK_F11;
            event.key.keysym.scancode = SDL_SCANCODE_F11;
            SDL_PushEvent(&event);
        }
        backend_.PollInput(input_, ++frame_);
    }

    struct Probe {
        int x, y;    // window point
        int px, py;  // playfield pixel the game must see
    };

    void ExpectProbes(const std::vector<Probe>& probes, const char* where) {
        for (const Probe& p : probes) {
            const auto seen = PointAt(p.x, p.y, p.px, p.py);
            EXPECT_EQ(seen, std::make_pair(p.px, p.py))
                << where << ": window point " << p.x << "," << p.y;
        }
    }

    const Screen* screen_ = nullptr;
    TextureTable textures_;
    WindowBackend backend_{textures_};
    EngineSettings settings_;
    InputState input_;
    SDL_Window* window_ = nullptr;
    long long frame_ = 0;
};

TEST_F(WindowFit, OpensAtTheLargestScaleThatFitsCentredOnTheScreen) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    EXPECT_EQ(w, screen_->window);
    EXPECT_EQ(h, screen_->window);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    EXPECT_EQ(x, (screen_->width - w) / 2);
    EXPECT_EQ(y, (screen_->height - h) / 2);
}

TEST_F(WindowFit, PointerMapsExactlyAtCornersCentreAndTheFooterBorder) {
    const int last = screen_->window - 1;
    ExpectProbes({{0, 0, 0, 0},
                  {last, 0, 959, 0},
                  {0, last, 0, 959},
                  {last, last, 959, 959},
                  {screen_->window / 2, screen_->window / 2, 480, 480},
                  // The last row that leaves the footer dark, then the first that lights it.
                  {screen_->window / 2, screen_->footerRow - 1, 480, kFooterBorder},
                  {screen_->window / 2, screen_->footerRow, 480, kFooterBorder + 1}},
                 "opening window");
}

TEST_F(WindowFit, ResizedWindowLetterboxesAndKeepsTheMapping) {
    // Wider than high: bars left and right; the playfield is 500 square, 150 pixels in.
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_SetWindowSize(window_, 800, 500);
    ASSERT_TRUE(WaitForPlace(x, y, 800, 500));
    ExpectProbes({{150, 0, 0, 0},
                  {649, 499, 959, 959},
                  {400, 250, 480, 480},
                  {10, 250, 0, 480},    // on the left bar: held at the edge
                  {790, 10, 959, 19}},  // on the right bar
                 "800x500 window");
}

// The bars are outside the playfield: the pointer leaves over them and a press there does not
// reach the game (the playfield's edge beside them holds the footer's links), while a release
// there still ends a drag.
TEST_F(WindowFit, PointerOverTheBarsIsOutsideThePlayfield) {
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_SetWindowSize(window_, 800, 500);
    ASSERT_TRUE(WaitForPlace(x, y, 800, 500));
    auto button = [&](Uint32 type, int bx, int by) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = SDL_GetWindowID(window_);
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = bx;
        event.button.y = by;
        SDL_PushEvent(&event);
        input_.BeginFrame();
        backend_.PollInput(input_, ++frame_);
    };

    PointAt(400, 250, 480, 480);
    EXPECT_TRUE(input_.MouseOver());
    PointAt(790, 495, 959, 951);  // the right bar beside the footer's right link
    EXPECT_FALSE(input_.MouseOver());
    button(SDL_MOUSEBUTTONDOWN, 790, 495);
    EXPECT_FALSE(input_.KeyState(HGE_KEY_LBUTTON)) << "a press on the bar reached the game";
    button(SDL_MOUSEBUTTONUP, 790, 495);

    // A drag that starts on the playfield and is let go over a bar ends there.
    PointAt(400, 250, 480, 480);
    EXPECT_TRUE(input_.MouseOver());
    button(SDL_MOUSEBUTTONDOWN, 400, 250);
    EXPECT_TRUE(input_.KeyState(HGE_KEY_LBUTTON));
    button(SDL_MOUSEBUTTONUP, 10, 250);
    EXPECT_FALSE(input_.KeyState(HGE_KEY_LBUTTON));
}

// The presented window: the playfield scaled into its square, the bars beside it in the colour
// the frame was cleared with. The frame is cleared teal and then covered in white, so a bar
// that showed the frame, or black, would be seen.
TEST_F(WindowFit, BarsBesideThePlayfieldTakeTheBackgroundColour) {
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_SetWindowSize(window_, 800, 500);
    ASSERT_TRUE(WaitForPlace(x, y, 800, 500));
    ::Painter* painter = backend_.Painter();
    ASSERT_NE(painter, nullptr);
    painter->Clear(0xFF304040);
    hgeQuad white;
    const float corners[4][2] = {{0, 0}, {960, 0}, {960, 960}, {0, 960}};
    for (int i = 0; i < 4; ++i) {
        white.v[i].x = corners[i][0];
        white.v[i].y = corners[i][1];
        white.v[i].col = 0xFFFFFFFF;
    }
    white.blend = HGE_BLEND_DEFAULT;
    painter->Quad(white);
    backend_.Present();

    // Drawn on the processor, the frame goes straight to the window's surface; through a
    // renderer, the renderer's output holds it.
    SDL_Renderer* renderer = SDL_GetRenderer(window_);
    SDL_Surface* surface = renderer == nullptr ? SDL_GetWindowSurface(window_) : nullptr;
    ASSERT_TRUE(renderer != nullptr || surface != nullptr);
    SDL_Texture* target = renderer != nullptr ? SDL_GetRenderTarget(renderer) : nullptr;
    if (renderer != nullptr) {
        SDL_SetRenderTarget(renderer, nullptr);
    }
    auto pixel = [&](int px, int py) {
        Uint32 value = 0;
        if (surface != nullptr) {
            Uint8 r = 0;
            Uint8 g = 0;
            Uint8 b = 0;
            SDL_LockSurface(surface);
            const auto* row = static_cast<const Uint8*>(surface->pixels) + py * surface->pitch;
            std::memcpy(&value, row + px * surface->format->BytesPerPixel,
                        surface->format->BytesPerPixel);
            SDL_UnlockSurface(surface);
            SDL_GetRGB(value, surface->format, &r, &g, &b);
            return (static_cast<Uint32>(r) << 16) | (static_cast<Uint32>(g) << 8) | b;
        }
        const SDL_Rect one{px, py, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGB888, &value, 4), 0);
        return value & 0xFFFFFFu;
    };
    // The square is 500 wide and starts 150 pixels in.
    EXPECT_EQ(pixel(0, 0), 0x304040u);
    EXPECT_EQ(pixel(149, 250), 0x304040u);
    EXPECT_EQ(pixel(150, 250), 0xFFFFFFu);
    EXPECT_EQ(pixel(649, 499), 0xFFFFFFu);
    EXPECT_EQ(pixel(650, 0), 0x304040u);
    EXPECT_EQ(pixel(799, 499), 0x304040u);
    if (renderer != nullptr) {
        SDL_SetRenderTarget(renderer, target);
    }
}

TEST_F(WindowFit, F11TogglesFullScreenAndBack) {
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    PressF11();
    ASSERT_TRUE(WaitForPlace(0, 0, screen_->width, screen_->height)) << "full screen";
    EXPECT_NE(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN, 0u);
    const int side = screen_->height;
    const int left = (screen_->width - side) / 2;
    ExpectProbes({{left, 0, 0, 0}, {left + side - 1, side - 1, 959, 959}}, "full screen");

    PressF11();
    ASSERT_TRUE(WaitForPlace(x, y, screen_->window, screen_->window)) << "back to the window";
    EXPECT_EQ(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN, 0u);
}

}  // namespace

namespace {

// On a screen smaller than the playfield the window shows it shrunk: one-pixel lines every 7
// rows and columns, white on black, must all still show in the window's own pixels (dropped
// rows and columns took one line in five before).
TEST_F(WindowFit, ThinLinesSurviveTheShrunkWindow) {
    if (screen_->window >= kPlayfield) {
        GTEST_SKIP() << "the window shows the playfield at 1x here";
    }
    ::Painter* painter = backend_.Painter();
    ASSERT_NE(painter, nullptr);
    if (SDL_GetRenderer(window_) != nullptr) {
        GTEST_SKIP() << "a renderer scales the frame here, not the processor";
    }
    painter->Clear(0xFF000000);
    const auto rect = [&](float x, float y, float w, float h) {
        hgeQuad quad;
        const float corners[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        for (int i = 0; i < 4; ++i) {
            quad.v[i].x = corners[i][0];
            quad.v[i].y = corners[i][1];
            quad.v[i].col = 0xFFFFFFFF;
        }
        quad.blend = HGE_BLEND_DEFAULT;
        painter->Quad(quad);
    };
    constexpr int kPitch = 7;
    for (int at = 3; at < kPlayfield; at += kPitch) {
        rect(0.0f, static_cast<float>(at), 480.0f, 1.0f);                 // rows, left half
        rect(480.0f + static_cast<float>(at % 480), 0.0f, 1.0f, 960.0f);  // columns, right half
    }
    backend_.Present();
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, screen_->window);
    SDL_LockSurface(surface);
    const auto level = [&](int px, int py) {
        Uint32 value = 0;
        const auto* row = static_cast<const Uint8*>(surface->pixels) + py * surface->pitch;
        std::memcpy(&value, row + px * surface->format->BytesPerPixel,
                    surface->format->BytesPerPixel);
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        return static_cast<int>(g);
    };
    const double scale = static_cast<double>(screen_->window) / kPlayfield;
    int lost = 0;
    for (int at = 3; at < kPlayfield; at += kPitch) {
        // The window rows (or columns) the line falls on, and its brightest pixel there.
        const int first = static_cast<int>(at * scale);
        const int last = std::min(screen_->window - 1, static_cast<int>((at + 1) * scale));
        int rowPeak = 0;
        int columnPeak = 0;
        const int columnAt = 480 + at % 480;
        const int columnFirst = static_cast<int>(columnAt * scale);
        const int columnLast =
            std::min(screen_->window - 1, static_cast<int>((columnAt + 1) * scale));
        for (int p = first; p <= last; ++p) {
            rowPeak = std::max(rowPeak, level(screen_->window / 4, p));
        }
        for (int p = columnFirst; p <= columnLast; ++p) {
            columnPeak = std::max(columnPeak, level(p, screen_->window / 2));
        }
        // Half the shrunk line's ink in one pixel at worst.
        lost += rowPeak < 90 ? 1 : 0;
        lost += columnPeak < 90 ? 1 : 0;
    }
    SDL_UnlockSurface(surface);
    EXPECT_EQ(lost, 0);
}

}  // namespace
