#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/hge.h"
#include "tests/engine/headless_engine_fixture.h"

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Runs the test body in another working directory and comes back afterwards.
class WorkingDirectory {
  public:
    explicit WorkingDirectory(const fs::path& path) : old_(fs::current_path()) {
        fs::current_path(path);
    }
    ~WorkingDirectory() { fs::current_path(old_); }

  private:
    fs::path old_;
};

}  // namespace

TEST_F(HeadlessEngineTest, ResourceLoadReadsFilesWithGameStyleNames) {
    const std::string text = "[HGEFONT]\nBitmap=font.png\n";
    WriteText(scratch / "graphics" / "font.fnt", text);
    Initiate();
    // An absolute name with the game's backslashes.
    const std::string name = scratch.Path().string() + "\\graphics\\font.fnt";
    std::uint32_t size = 99;
    void* data = hge->Resource_Load(name.c_str(), &size);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(size, text.size());
    EXPECT_EQ(std::memcmp(data, text.data(), size), 0);
    EXPECT_EQ(static_cast<const char*>(data)[size], '\0');  // safe to read as text
    hge->Resource_Free(data);

    // A relative name is found from the working directory.
    {
        WorkingDirectory inside(scratch.Path());
        void* relative = hge->Resource_Load("graphics\\font.fnt");
        EXPECT_NE(relative, nullptr);
        hge->Resource_Free(relative);
    }
}

TEST_F(HeadlessEngineTest, ResourceLoadFailsCleanlyForMissingOrOddNames) {
    fs::create_directories(scratch / "folder");
    WriteText(scratch / "empty.txt", "");
    Initiate();
    std::uint32_t size = 99;
    EXPECT_EQ(hge->Resource_Load((scratch / "nothing.fnt").c_str(), &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(hge->Resource_Load((scratch / "folder").c_str(), &size), nullptr);
    EXPECT_EQ(hge->Resource_Load(nullptr, &size), nullptr);
    EXPECT_EQ(hge->Resource_Load("", &size), nullptr);
    // An empty file is a resource of size 0, not a failure.
    void* empty = hge->Resource_Load((scratch / "empty.txt").c_str(), &size);
    EXPECT_NE(empty, nullptr);
    EXPECT_EQ(size, 0u);
    hge->Resource_Free(empty);
    // Null and pointers the engine never handed out are ignored.
    int foreign = 0;
    hge->Resource_Free(nullptr);
    hge->Resource_Free(&foreign);
}
