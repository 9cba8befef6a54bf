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

// A file on disk standing in for a pack entry follows the pack's rules: no climbing out of the
// folder with "..", and nothing above the pack's entry cap, whatever size the file claims.
TEST_F(HeadlessEngineTest, LooseFilesFollowThePackRules) {
    WriteText(scratch / "inside" / "a.txt", "inside");
    WriteText(scratch / "outside.txt", "outside");
    WriteText(scratch / "inside" / "big.bin", "x");
    fs::resize_file(scratch / "inside" / "big.bin", 64ull * 1024 * 1024 + 1);
    WriteText(scratch / "inside" / "cap.bin", "x");
    fs::resize_file(scratch / "inside" / "cap.bin", 64ull * 1024 * 1024);
    Initiate();
    WorkingDirectory inside(scratch / "inside");
    struct Case {
        std::string name;
        std::uint32_t size;  // 0: refused
    };
    const Case cases[] = {
        {"a.txt", 6},
        {".\\a.txt", 6},
        {"..\\outside.txt", 0},
        {"../outside.txt", 0},
        {"sub\\..\\a.txt", 0},
        {(scratch / "inside" / ".." / "outside.txt").string(), 0},
        {"big.bin", 0},
        {"cap.bin", 64u * 1024 * 1024},
        // A special file, which may claim no size and never end, is no resource.
        {"/dev/zero", 0},
    };
    for (const Case& c : cases) {
        std::uint32_t size = 99;
        void* data = hge->Resource_Load(c.name.c_str(), &size);
        EXPECT_EQ(data != nullptr, c.size != 0) << c.name;
        EXPECT_EQ(size, c.size) << c.name;
        hge->Resource_Free(data);
    }
}
