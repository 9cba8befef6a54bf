/*
 * Starts and stops a headless engine around each test, inside a temporary folder that is also the
 * working directory. The engine records its drawing into calls_, which TakeQuads empties, and logs
 * to a file, which TakeLog reads on from where it last stopped. The folder and the log path have
 * to be set before hgeCreate, and the recorder is attached once the engine has been initiated.
 */
#include "tests/gfx/headless_gfx_test.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

void HeadlessGfxTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zema-gfx-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern must be writable and afterwards holds
    // the real folder name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
    previousDirectory_ = std::filesystem::current_path();
    // Descriptions name their images relative to the working directory, as in the game.
    std::filesystem::current_path(scratch_);

    // The engine keeps its log where the test can read it, not in the user's state folder.
    logFile_ = scratch_ / "engine.log";
    setenv("ZEMABUGS_LOG_FILE", logFile_.c_str(), 1);

    hge_ = hgeCreate(HGE_VERSION);
    ASSERT_NE(hge_, nullptr);
    hgeRunOptions options;
    options.headless = true;
    hge_->System_Configure(options);
    // A derived fixture has to set both sizes before SetUp runs, as in its constructor; one alone
    // is ignored.
    if (screenWidth_ > 0 && screenHeight_ > 0) {
        hge_->System_SetState(HGE_STATE_SCREEN_WIDTH, screenWidth_);
        hge_->System_SetState(HGE_STATE_SCREEN_HEIGHT, screenHeight_);
    }
    hge_->System_SetState(HGE_STATE_TEXTURE_FILTER, true);
    ASSERT_TRUE(hge_->System_Initiate()) << hge_->System_GetErrorMessage();
    hge_->Gfx_SetRecorder(&calls_);
}

void HeadlessGfxTest::TearDown() {
    if (hge_ != nullptr) {
        // The recorder points at a member of this fixture, so it is detached before the engine
        // goes on to shut down.
        hge_->Gfx_SetRecorder(nullptr);
        hge_->System_Shutdown();
        hge_->Release();
        hge_ = nullptr;
    }
    // Still empty when SetUp stopped early. Otherwise the scratch folder is left before it is
    // removed.
    if (!previousDirectory_.empty()) {
        std::filesystem::current_path(previousDirectory_);
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
}

void HeadlessGfxTest::WriteFile(const std::string& relativePath, std::string_view contents) const {
    const std::filesystem::path path = scratch_ / relativePath;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps carriage returns and zero bytes exactly as the test wrote them.
    std::ofstream out(path, std::ios::binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    ASSERT_TRUE(out.good()) << path;
}

void HeadlessGfxTest::WritePng(const std::string& relativePath, int width, int height) const {
    const std::filesystem::path path = scratch_ / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            // Red runs from 0 to 255 across the picture: at width 64, x = 32 gives 129 and x = 63
            // gives 255. A width of 1 divides by 1 instead of 0.
            p[0] = static_cast<unsigned char>(x * 255 / (width > 1 ? width - 1 : 1));
            p[1] = static_cast<unsigned char>(y * 255 / (height > 1 ? height - 1 : 1));
            p[2] = 128;
            p[3] = 255;
        }
    }
    ASSERT_NE(stbi_write_png(path.string().c_str(), width, height, 4, pixels.data(), width * 4), 0)
        << path;
}

HTEXTURE HeadlessGfxTest::MakeTexture(const std::string& relativePath, int width, int height) {
    WritePng(relativePath, width, height);
    const HTEXTURE texture = hge_->Texture_Load(relativePath.c_str(), 0, false);
    EXPECT_NE(texture, 0u) << relativePath;
    return texture;
}

std::string HeadlessGfxTest::TakeLog() {
    std::ifstream in(logFile_, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A log shorter than what was already read has been started anew; substr would throw on the
    // old offset.
    if (all.size() < logRead_) {
        logRead_ = 0;
    }
    std::string fresh = all.substr(logRead_);
    logRead_ = all.size();
    return fresh;
}

std::vector<hgeQuad> HeadlessGfxTest::TakeQuads() {
    std::vector<hgeQuad> quads;
    for (const hgeDrawCall& call : calls_) {
        if (call.kind == hgeDrawCall::Kind::Quad) {
            quads.push_back(call.quad);
        }
    }
    calls_.clear();
    return quads;
}
