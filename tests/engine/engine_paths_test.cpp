#include "engine/engine_paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "build_settings.h"

namespace fs = std::filesystem;

namespace {

std::string UniqueName(const char* stem) {
    return std::string(stem) +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".paq";
}

// Puts a file at `path` (making its folders) and takes away what it made.
class PlacedFile {
  public:
    explicit PlacedFile(fs::path path) : path_(std::move(path)) {
        fs::path folder = path_.parent_path();
        while (!folder.empty() && !fs::exists(folder)) {
            created_.push_back(folder);
            folder = folder.parent_path();
        }
        fs::create_directories(path_.parent_path());
        std::ofstream(path_, std::ios::binary) << "pack";
    }
    ~PlacedFile() {
        std::error_code ignored;
        fs::remove(path_, ignored);
        for (const fs::path& folder : created_) {
            fs::remove(folder, ignored);  // innermost first; only if left empty
        }
    }
    PlacedFile(const PlacedFile&) = delete;
    PlacedFile& operator=(const PlacedFile&) = delete;

  private:
    fs::path path_;
    std::vector<fs::path> created_;
};

TEST(EnginePathsCandidates, LooksBesideTheExecutableBeforeTheCompiledInFolder) {
    const fs::path exeDir = EnginePaths::ExecutableDir();
    ASSERT_FALSE(exeDir.empty());
    const std::vector<std::string> candidates = EnginePaths::Candidates("Graphics.paq");
    const fs::path beside =
        (exeDir / ".." / "share" / "zemabugs" / "Graphics.paq").lexically_normal();
    const std::vector<std::string> expected = {
        (exeDir / "Graphics.paq").string(),
        "Graphics.paq",
        beside.string(),
        (fs::path(ZEMA_DATA_INSTALL_DIR) / "Graphics.paq").string(),
    };
    EXPECT_EQ(candidates, expected);
}

TEST(EnginePathsCandidates, TurnsResourceNamesIntoFileNamesEverywhere) {
    for (const std::string& candidate : EnginePaths::Candidates("graphics\\bug.png")) {
        EXPECT_EQ(candidate.find('\\'), std::string::npos) << candidate;
        EXPECT_TRUE(candidate.ends_with("graphics/bug.png")) << candidate;
    }
    EXPECT_EQ(EnginePaths::Candidates("/opt/zemabugs/Graphics.paq"),
              std::vector<std::string>{"/opt/zemabugs/Graphics.paq"});
    EXPECT_TRUE(EnginePaths::Candidates("").empty());
}

TEST(EnginePathsFindFile, FindsThePackOfAnInstallMovedToAnotherPrefix) {
    // The executable sits in <prefix>/bin of a tree whose compiled-in folder is elsewhere: the
    // pack in <prefix>/share/zemabugs must still be found from any working directory.
    const fs::path exeDir = EnginePaths::ExecutableDir();
    ASSERT_FALSE(exeDir.empty());
    const std::string name = UniqueName("relocated_");
    const fs::path pack = (exeDir / ".." / "share" / "zemabugs" / name).lexically_normal();
    ASSERT_FALSE(fs::exists(pack));
    EXPECT_EQ(EnginePaths::FindFile(name), "");
    {
        PlacedFile placed(pack);
        EXPECT_EQ(EnginePaths::FindFile(name), pack.string());

        // A copy next to the executable still comes first.
        PlacedFile nearer(exeDir / name);
        EXPECT_EQ(EnginePaths::FindFile(name), (exeDir / name).string());
    }
    EXPECT_EQ(EnginePaths::FindFile(name), "");
}

}  // namespace
