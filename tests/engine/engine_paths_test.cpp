/*
 * Checks where EnginePaths looks for the game's files and which folders it picks for the player.
 * The file search runs against real files placed around the test executable. The folder rules get
 * their environment as a function, so each test decides which variables exist. PicturesFolder also
 * creates folders, so its tests work in a temporary home that is removed afterwards, while UserDir
 * and the game folders are checked by the text they return.
 */
#include "engine/engine_paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "build_settings.h"

namespace fs = std::filesystem;

namespace {

// The clock count keeps the name apart from installed files and from earlier runs. The ending is
// added to folder names too, where it does no harm.
std::string UniqueName(const char* stem) {
    return std::string(stem) +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".paq";
}

// Puts a file at `path` (making its folders) and takes away what it made.
class PlacedFile {
  public:
    explicit PlacedFile(fs::path path) : path_(std::move(path)) {
        fs::path folder = path_.parent_path();
        // Notes the missing folders from the inside out, before they are made; afterwards none
        // would be missing. If only /p exists, a file in /p/share/zemabugs records zemabugs and
        // then share.
        while (!folder.empty() && !fs::exists(folder)) {
            created_.push_back(folder);
            folder = folder.parent_path();
        }
        fs::create_directories(path_.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // anyone searches for it.
        std::ofstream(path_, std::ios::binary) << "pack";
    }
    ~PlacedFile() {
        // With an error code the removals report failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        fs::remove(path_, ignored);
        for (const fs::path& folder : created_) {
            fs::remove(folder, ignored);  // innermost first; only if left empty
        }
    }
    // A copy would delete the file while the other object still counts on it.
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
    // Folds the ".." by text alone, so the folder need not exist: /p/bin/../share/zemabugs becomes
    // /p/share/zemabugs.
    const fs::path beside =
        (exeDir / ".." / "share" / "zemabugs" / "Graphics.paq").lexically_normal();
    // The order is the rule under test: the executable's folder, the working directory, the share
    // folder beside bin, then the folder compiled in.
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
    // An absolute name is its own only candidate, and an empty name has none.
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
    // The name must be free at the start, or finding it later would prove nothing.
    ASSERT_FALSE(fs::exists(pack));
    EXPECT_EQ(EnginePaths::FindFile(name), "");
    {
        PlacedFile placed(pack);
        EXPECT_EQ(EnginePaths::FindFile(name), pack.string());

        // A copy next to the executable still comes first.
        PlacedFile nearer(exeDir / name);
        // Both copies exist at this point, so the answer shows the order and not merely which file
        // is there.
        EXPECT_EQ(EnginePaths::FindFile(name), (exeDir / name).string());
    }
    // Both files went with the scope, so the search must come up empty again and not repeat an
    // earlier answer.
    EXPECT_EQ(EnginePaths::FindFile(name), "");
}

}  // namespace

namespace {

// A temporary home with a config folder, and an environment made of a few names.
class PlayerFolders : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / UniqueName("zemabugs_home_");
        fs::create_directories(root_ / "home" / ".config");
        vars_["HOME"] = Home().string();
    }
    void TearDown() override {
        std::error_code ignored;
        // Gives the owner full rights to the home again, so that remove_all can empty it even
        // after a test has taken them away.
        fs::permissions(root_ / "home", fs::perms::owner_all, ignored);
        fs::remove_all(root_, ignored);
    }

    fs::path Home() const { return root_ / "home"; }
    void WriteUserDirs(const fs::path& config, const std::string& text) {
        fs::create_directories(config);
        std::ofstream(config / "user-dirs.dirs", std::ios::binary) << text;
    }
    // Answers like getenv, with null for a name that is not set. The function reads vars_ at each
    // call, so later changes show; the pointers it returns last only as long as their entry is
    // left alone.
    EnginePaths::Environment Env() const {
        return [this](const char* name) -> const char* {
            const auto found = vars_.find(name);
            return found == vars_.end() ? nullptr : found->second.c_str();
        };
    }

    fs::path root_;
    std::map<std::string, std::string> vars_;
};

}  // namespace

TEST_F(PlayerFolders, PicturesFolderFollowsTheUserDirsFileFirst) {
    WriteUserDirs(Home() / ".config",
                  "# written by xdg-user-dirs-update\n"
                  "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                  "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    // All three sources now offer a folder: the file, the variable and an existing ~/Pictures. The
    // file has to win.
    vars_["XDG_PICTURES_DIR"] = (root_ / "from_environment").string();
    fs::create_directories(Home() / "Pictures");

    const std::string folder = EnginePaths::PicturesFolder(Env());

    EXPECT_EQ(folder, (Home() / "Bilder").string());
    EXPECT_TRUE(fs::is_directory(folder)) << "the named folder is made when it is missing";
    // A source that loses must not leave a folder behind.
    EXPECT_FALSE(fs::exists(root_ / "from_environment"));
}

TEST_F(PlayerFolders, PicturesFolderReadsTheConfigHomeFromTheEnvironment) {
    const fs::path config = root_ / "elsewhere";
    WriteUserDirs(config, "XDG_PICTURES_DIR=\"" + (root_ / "Fotos").string() + "\"\n");
    // The default place holds a file as well, so reading the wrong one would show in the result.
    WriteUserDirs(Home() / ".config", "XDG_PICTURES_DIR=\"$HOME/Wrong\"\n");
    vars_["XDG_CONFIG_HOME"] = config.string();

    EXPECT_EQ(EnginePaths::PicturesFolder(Env()), (root_ / "Fotos").string());
}

TEST_F(PlayerFolders, PicturesFolderFallsBackInOrder) {
    // No user-dirs file: the environment variable, made when missing.
    vars_["XDG_PICTURES_DIR"] = (root_ / "shots").string();
    EXPECT_EQ(EnginePaths::PicturesFolder(Env()), (root_ / "shots").string());
    EXPECT_TRUE(fs::is_directory(root_ / "shots"));

    // A relative variable counts as unset: ~/Pictures when it exists, else home.
    vars_["XDG_PICTURES_DIR"] = "relative/shots";
    // ~/Pictures is missing here and is not made, unlike a folder that the file or the variable
    // names, so the answer is the home itself.
    EXPECT_EQ(EnginePaths::PicturesFolder(Env()), Home().string());
    fs::create_directories(Home() / "Pictures");
    EXPECT_EQ(EnginePaths::PicturesFolder(Env()), (Home() / "Pictures").string());

    // No home at all: the working directory.
    vars_.clear();
    EXPECT_EQ(EnginePaths::PicturesFolder(Env()), ".");
}

TEST_F(PlayerFolders, PicturesFolderPassesOverAFolderThatCannotBeMade) {
    // The file names a folder below a plain file, which no one can create.
    std::ofstream(root_ / "plain_file") << "x";
    WriteUserDirs(Home() / ".config",
                  "XDG_PICTURES_DIR=\"" + (root_ / "plain_file" / "pics").string() + "\"\n");
    vars_["XDG_PICTURES_DIR"] = (root_ / "plain_file" / "more").string();
    // Both named folders fail and there is no ~/Pictures, so the search goes on to the home
    // instead of returning a folder that does not exist.
    EXPECT_EQ(EnginePaths::PicturesFolder(Env()), Home().string());
}

struct UserDirCase {
    const char* text;
    const char* expected;  // with the home folder as /home/ada
};

// The last usable line wins: a then b gives b, but "/ok" then "bad" keeps "/ok", because a
// relative path is passed over. The key must match whole, so XDG_PICTURES_DIRS does not count.
TEST(EnginePathsUserDir, ReadsOnlyTheFormsTheUserDirsFileUses) {
    const std::vector<UserDirCase> cases = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ada/Pictures"},
        {"XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos"},
        {"  XDG_PICTURES_DIR = \"$HOME/My Pictures\"\r\n", "/home/ada/My Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/Say \\\"cheese\\\"\"", "/home/ada/Say \"cheese\""},
        {"XDG_PICTURES_DIR=\"$HOME\"", "/home/ada"},
        {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"", "/home/ada/b"},
        {"# XDG_PICTURES_DIR=\"$HOME/commented\"", ""},
        {"XDG_PICTURES_DIRS=\"$HOME/other key\"", ""},
        {"XDG_PICTURES_DIR=\"Pictures\"", ""},      // relative
        {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"", ""},   // not $HOME
        {"XDG_PICTURES_DIR=$HOME/Pictures", ""},    // unquoted
        {"XDG_PICTURES_DIR=\"$HOME/Pictures", ""},  // unterminated
        {"XDG_PICTURES_DIR=\"/ok\"\nXDG_PICTURES_DIR=\"bad\"", "/ok"},
        {"", ""},
    };
    for (const UserDirCase& c : cases) {
        EXPECT_EQ(EnginePaths::UserDir(c.text, "XDG_PICTURES_DIR", "/home/ada"), c.expected)
            << c.text;
    }
    // With no home known, $HOME/P must give nothing rather than /P at the root.
    EXPECT_EQ(EnginePaths::UserDir("XDG_PICTURES_DIR=\"$HOME/P\"", "XDG_PICTURES_DIR", ""), "");
}

struct GameFolderCase {
    std::map<std::string, std::string> vars;
    const char* data;
    const char* state;
};

TEST(EnginePathsGameFolders, DataAndStateFollowTheBaseDirectoryRules) {
    // A relative or empty variable counts as unset, so "rel" and "" lead to the same folders as
    // the first row. With no home either, both answers are empty.
    const std::vector<GameFolderCase> cases = {
        {{{"HOME", "/home/ada"}},
         "/home/ada/.local/share/zemabugs",
         "/home/ada/.local/state/zemabugs"},
        {{{"HOME", "/home/ada"}, {"XDG_DATA_HOME", "/d"}, {"XDG_STATE_HOME", "/s"}},
         "/d/zemabugs",
         "/s/zemabugs"},
        {{{"HOME", "/home/ada"}, {"XDG_DATA_HOME", "rel"}, {"XDG_STATE_HOME", ""}},
         "/home/ada/.local/share/zemabugs",
         "/home/ada/.local/state/zemabugs"},
        {{}, "", ""},
    };
    for (const GameFolderCase& c : cases) {
        // Holds the row by reference and returns pointers into its map, which is sound because it
        // is used only within this pass of the loop.
        const EnginePaths::Environment env = [&c](const char* name) -> const char* {
            const auto found = c.vars.find(name);
            return found == c.vars.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(EnginePaths::DataFolder(env), c.data);
        EXPECT_EQ(EnginePaths::StateFolder(env), c.state);
    }
}
