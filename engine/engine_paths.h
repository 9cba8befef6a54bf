// EnginePaths: where the engine looks for data files and where it keeps its log.
#pragma once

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
    // The game's state folder: $XDG_STATE_HOME/zemabugs, else ~/.local/state/zemabugs; empty
    // when neither can be named.
    static std::string StateFolder();
    // Puts the state folder's name into `folder` and creates it when missing; false when there
    // is none or it cannot be made.
    static bool MakeStateFolder(std::string& folder);
    // The log file: $ZEMABUGS_LOG_FILE if set (empty turns the file off), else
    // $XDG_STATE_HOME/zemabugs/zemabugs.log, else ~/.local/state/zemabugs/zemabugs.log.
    static std::string LogFile();
};
