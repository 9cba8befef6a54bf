// EnginePaths: where the engine looks for data files and where it keeps its log.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class EnginePaths {
  public:
    // The game writes resource names Windows-style ("graphics\bug.png"); files use slashes.
    static std::string ToFileName(std::string_view name);
    // The folder of the running executable, or empty when it cannot be found.
    static std::string ExecutableDir();
    // Places to try for a data file, in order: an absolute name as it is; otherwise next to
    // the executable, in the working directory, in share/zemabugs beside the executable's
    // folder, then in the installed data folder.
    static std::vector<std::string> Candidates(std::string_view name);
    // The first candidate that is a readable regular file, or empty.
    static std::string FindFile(std::string_view name);
    // Reads a whole regular file; false when it is missing, unreadable or not a file.
    static bool ReadFile(const std::string& path, std::vector<unsigned char>& out);
    // Puts the state folder's name into `folder` and creates it when missing; false when there
    // is none or it cannot be made.
    static bool MakeStateFolder(std::string& folder);
    // The log file: $ZEMABUGS_LOG_FILE if set (empty turns the file off), else
    // $XDG_STATE_HOME/zemabugs/zemabugs.log, else ~/.local/state/zemabugs/zemabugs.log.
    static std::string LogFile();

    // Reads one environment variable; null when unset. Tests pass their own.
    using Environment = std::function<const char*(const char*)>;
    static const char* ProcessEnvironment(const char* name);

    // The player's folders, by the XDG base-directory rules, each with the game's own
    // subfolder: $XDG_DATA_HOME/zemabugs (else ~/.local/share/zemabugs) for what the player
    // keeps, $XDG_STATE_HOME/zemabugs (else ~/.local/state/zemabugs) for logs and history.
    // A relative setting counts as unset; empty when there is no home either.
    static std::string DataFolder(const Environment& env = ProcessEnvironment);
    static std::string StateFolder(const Environment& env = ProcessEnvironment);

    // The folder a desktop shows as "Pictures", by the XDG user-dirs rules: XDG_PICTURES_DIR
    // in $XDG_CONFIG_HOME/user-dirs.dirs (else ~/.config/user-dirs.dirs), then the
    // environment variable XDG_PICTURES_DIR, then ~/Pictures if it exists, then the home
    // folder, then the working directory. A named folder that does not exist yet is created;
    // one that cannot be created is passed over.
    static std::string PicturesFolder(const Environment& env = ProcessEnvironment);

    // The value of `key` in a user-dirs.dirs text (lines of KEY="value", where the value is
    // an absolute path or starts with $HOME/), with $HOME replaced by `home`; empty when the
    // key is missing or its value is not of that form.
    static std::string UserDir(std::string_view text, std::string_view key,
                               const std::string& home);
};
