/*
 * Gives each test its own engine, log file and temporary folder, and undoes all of it afterwards.
 * SetUp points the log variable into the scratch folder and creates the engine; the test then
 * calls Initiate, which registers the trampolines, so frames reach whatever callables the test
 * stored in onFrame and onRender. The scratch folder is a member, so it exists before SetUp and is
 * removed only after TearDown has released the engine.
 */
#include "tests/engine/headless_engine_fixture.h"

#include <stb/stb_image_write.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace fs = std::filesystem;

// Static because the engine is given plain static functions, which carry no fixture object to find
// the callables through.
std::function<bool()> HeadlessEngineTest::onFrame;
std::function<void()> HeadlessEngineTest::onRender;

ScratchFolder::ScratchFolder() {
    static std::atomic<int> counter{0};
    // The process id separates concurrent runs, the counter separates folders within one process.
    path_ = fs::temp_directory_path() /
            ("zema_engine_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    // The overload with an error code does not throw on a failed removal, which in a destructor
    // would end the program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void HeadlessEngineTest::SetUp() {
    if (const char* old = std::getenv("ZEMABUGS_LOG_FILE")) {
        hadLogFile = true;
        oldLogFile = old;
    }
    setenv("ZEMABUGS_LOG_FILE", (scratch / "engine.log").c_str(), 1);
    // Statics outlive a test, so a callable left over could refer to locals that are gone.
    onFrame = nullptr;
    onRender = nullptr;
    hge = hgeCreate(HGE_VERSION);
    ASSERT_NE(hge, nullptr);
}

void HeadlessEngineTest::TearDown() {
    // TearDown also runs after the assertion in SetUp has failed, when there is no engine.
    if (hge != nullptr) {
        hge->System_Shutdown();
        hge->Release();
    }
    onFrame = nullptr;
    onRender = nullptr;
    if (hadLogFile) {
        setenv("ZEMABUGS_LOG_FILE", oldLogFile.c_str(), 1);
    } else {
        unsetenv("ZEMABUGS_LOG_FILE");
    }
}

void HeadlessEngineTest::Initiate(hgeRunOptions options) {
    hge->System_SetState(HGE_STATE_FRAME_FUNC, &FrameTrampoline);
    hge->System_SetState(HGE_STATE_RENDER_FUNC, &RenderTrampoline);
    hge->System_SetState(HGE_STATE_TITLE, "ZemaBugs - test");
    hge->System_SetState(HGE_STATE_WINDOWED, true);
    hge->System_SetState(HGE_STATE_SCREEN_WIDTH, 960);
    hge->System_SetState(HGE_STATE_SCREEN_HEIGHT, 960);
    hge->System_SetState(HGE_STATE_FPS, 50);
    hge->System_SetState(HGE_STATE_HIDE_MOUSE, false);
    // Set last, so a test's own options cannot open a real window.
    options.headless = true;
    hge->System_Configure(options);
    ASSERT_TRUE(hge->System_Initiate()) << hge->System_GetErrorMessage();
}

std::uint32_t HeadlessEngineTest::Pixel(int x, int y) {
    std::vector<std::uint32_t> frame;
    int width = 0;
    int height = 0;
    if (!hge->Gfx_ReadFrame(frame, &width, &height) || x < 0 || y < 0 || x >= width ||
        y >= height) {
        ADD_FAILURE() << "no pixel at " << x << "," << y;
        return 0;
    }
    return frame[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(x)];
}

void HeadlessEngineTest::WritePng(const fs::path& path, int width, int height, std::uint32_t rgba) {
    std::vector<unsigned char> pixels;
    for (int i = 0; i < width * height; ++i) {
        // Shifting picks the bytes by value, whatever the machine's byte order: 0x11223344 is
        // stored as 11, 22, 33, 44, the R, G, B, A order the PNG writer expects.
        pixels.push_back(static_cast<unsigned char>(rgba >> 24));
        pixels.push_back(static_cast<unsigned char>(rgba >> 16));
        pixels.push_back(static_cast<unsigned char>(rgba >> 8));
        pixels.push_back(static_cast<unsigned char>(rgba));
    }
    ASSERT_NE(stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4), 0);
}
