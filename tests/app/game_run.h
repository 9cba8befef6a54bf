// Runs the real game binary in a folder of its own, as a player or a script would: a copy of
// the game with its pack beside it, a working directory and a home with its state folder.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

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

// Every file below root, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& root);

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

    // Puts a copy of the game's own pack beside the game.
    void UseGamePack() const;
    // Packs a copy of the game's graphics, after `change` has had its way with the copy.
    void MakePack(const std::function<void(const fs::path& graphics)>& change,
                  const std::string& password = {}) const;

  private:
    fs::path root_;
};

}  // namespace game_run
