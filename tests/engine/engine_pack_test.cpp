/*
 * Checks that the engine looks in an attached pack before the loose files, and that a refused pack
 * leaves loose files loading as before. The fixture builds both sources with pictures of different
 * sizes, and the tests read the width of the loaded texture to learn which source answered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/hge.h"
#include "tests/engine/headless_engine_fixture.h"
#include "tools/make_pack/pack_writer.h"

namespace fs = std::filesystem;

namespace {

// Moves the whole process into a folder for one scope. The destructor moves it back even when a
// failed ASSERT leaves the test early, so later tests do not start in the wrong place.
class WorkingDirectory {
  public:
    explicit WorkingDirectory(const fs::path& path) : old_(fs::current_path()) {
        fs::current_path(path);
    }
    ~WorkingDirectory() { fs::current_path(old_); }

  private:
    fs::path old_;
};

// A pack holding graphics/bug.png as a 2x2 picture, with loose files beside it whose
// graphics/bug.png is 3x3, so every load tells where it came from.
class EnginePackTest : public HeadlessEngineTest {
  protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        fs::create_directories(scratch / "packed" / "graphics");
        fs::create_directories(scratch / "game" / "graphics");
        WritePng(scratch / "packed" / "graphics" / "bug.png", 2, 2, 0xFF0000FF);
        WritePng(scratch / "packed" / "graphics" / "stone.png", 4, 4, 0xFF0000FF);
        WritePng(scratch / "game" / "graphics" / "bug.png", 3, 3, 0x0000FFFF);
        std::string error;
        ASSERT_TRUE(WritePack(scratch / "game" / "Graphics.paq", scratch / "packed", "Z7B4", error))
            << error;
    }

    int BugWidth() {
        const HTEXTURE tex = hge->Texture_Load("graphics\\bug.png");
        const int width = hge->Texture_GetWidth(tex);
        hge->Texture_Free(tex);
        return width;
    }
};

}  // namespace

TEST_F(EnginePackTest, PackIsSearchedBeforeTheFileSystem) {
    WorkingDirectory inside(scratch / "game");
    Initiate();
    EXPECT_EQ(BugWidth(), 3);  // nothing attached yet: the loose file
    EXPECT_TRUE(hge->Resource_AttachPack("Graphics.paq", "Z7B4"));  // bare name, working dir
    EXPECT_EQ(BugWidth(), 2);
    // Only in the pack.
    EXPECT_NE(hge->Texture_Load("graphics\\stone.png"), 0u);
    std::uint32_t size = 0;
    void* data = hge->Resource_Load("graphics\\stone.png", &size);
    EXPECT_NE(data, nullptr);
    EXPECT_GT(size, 0u);
    // The loaded bytes belong to the caller until they are given back here.
    hge->Resource_Free(data);
}

TEST_F(EnginePackTest, WrongPasswordOrMissingPackOnlyMakesPackLoadsFail) {
    WorkingDirectory inside(scratch / "game");
    Initiate();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(hge->Resource_AttachPack("Graphics.paq", "Q9X1"));
    // The message about the refused pack must not repeat the password that was tried. Reading the
    // captured text also ends the capture.
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("Q9X1"), std::string::npos);
    EXPECT_FALSE(hge->Resource_AttachPack("Missing.paq", "Z7B4"));
    EXPECT_FALSE(hge->Resource_AttachPack(nullptr, "Z7B4"));
    // Width 3 is the loose picture. stone.png exists only in the pack, so both ways of loading it
    // must fail.
    EXPECT_EQ(BugWidth(), 3);
    EXPECT_EQ(hge->Texture_Load("graphics\\stone.png"), 0u);
    EXPECT_EQ(hge->Resource_Load("graphics\\stone.png"), nullptr);
}
