// Runs the real game binary in a folder of its own, as a player or a script would: a copy of
// the game with its pack beside it, a working directory and a home with its state folder.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/json_value.h"

namespace game_run {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path);
void WriteText(const fs::path& path, const std::string& text);
std::vector<std::string> Lines(const std::string& text);

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program in `workDir` with a small, fixed environment (PATH, HOME, XDG_STATE_HOME below
// home, the sanitizers' options) plus `extraEnv`, whose entries win over those. Both output
// streams are captured into files beside the folder. A run that does not end within
// `timeoutSeconds` is killed and fails the test.
RunResult RunProgram(const fs::path& program, const std::vector<std::string>& args,
                     const fs::path& workDir, const fs::path& home,
                     const std::vector<std::string>& extraEnv = {}, int timeoutSeconds = 60);

// A population file of the first version with two long-lived bugs side by side, both of the
// colour (3, 3, 3): Tavo (id 4, generation 1) at (300, 500) with every gene at its top, and
// Mirek (id 7, generation 2, three races run) at (600, 500), the same without power and so far
// slower in a race.
extern const char* const kTwoBugs;

// A dump or other JSON text read as a value; a text that does not parse fails the test.
JsonValue ParseJson(const std::string& text);
// A member of an object, or null when it has none.
const JsonValue& Member(const JsonValue& object, const char* key);
// The same, and a missing member fails the test.
const JsonValue& RequiredMember(const JsonValue& object, const char* key);

// Every file below root, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& root);

// The arguments of a short seeded headless run (seed 7, 3 frames), then `more`.
std::vector<std::string> ShortRun(const std::vector<std::string>& more = {});

// A case's description as a name for its test and its folder: letters and digits, the rest as
// underscores.
std::string CaseName(std::string_view what);

// Names each test of a table after its case's description, its `what`.
template <typename Case>
std::string CaseTestName(const ::testing::TestParamInfo<Case>& info) {
    return CaseName(info.param.what);
}

// One case's folder: bin/ holds the game and its pack, work/ is the working directory, home/
// is HOME and holds the state folder (the log).
class CaseFolder {
  public:
    explicit CaseFolder(const std::string& name);
    ~CaseFolder();
    CaseFolder(const CaseFolder&) = delete;
    CaseFolder& operator=(const CaseFolder&) = delete;

    fs::path Root() const { return root_; }
    fs::path Bin() const { return root_ / "bin"; }
    fs::path Work() const { return root_ / "work"; }
    fs::path Home() const { return root_ / "home"; }
    fs::path Pack() const { return Bin() / "Graphics.paq"; }
    fs::path Log() const { return Home() / "state" / "zemabugs" / "zemabugs.log"; }

    // Runs the case's copy of the game in work/, as RunProgram does.
    RunResult RunGame(const std::vector<std::string>& args,
                      const std::vector<std::string>& extraEnv = {}, int timeoutSeconds = 60) const;

    // Puts a copy of the game's own pack beside the game.
    void UseGamePack() const;
    // Packs a copy of the game's graphics, after `change` has had its way with the copy.
    void MakePack(const std::function<void(const fs::path& graphics)>& change,
                  const std::string& password = {}) const;

  private:
    fs::path root_;
};

// A case's usual preparation: the game's own pack beside the game.
void UseGamePack(const CaseFolder& folder);

}  // namespace game_run
