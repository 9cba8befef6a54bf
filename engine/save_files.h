// SaveFiles: the file side of keeping a population: where the save slot lives, reading a saved
// file back within a size cap, and keeping the previous file as NAME.bak before a save.
#pragma once

#include <cstddef>
#include <string>

class SaveFiles {
  public:
    // $XDG_DATA_HOME/zemabugs/population.json (an absolute XDG_DATA_HOME only), else
    // ~/.local/share/zemabugs/population.json; empty when there is no home either.
    static std::string SlotPath();

    // Whether a regular file is at the path (links followed).
    static bool IsFile(const std::string& path);

    // Reads a whole regular file of at most maxBytes bytes. False with a short reason ("there
    // is no file", "it is a folder, not a file", "it is larger than ...", the system's words
    // for any other error); `text` is then left as it was.
    static bool ReadText(const std::string& path, std::size_t maxBytes, std::string& text,
                         std::string& reason);

    // Before a file is replaced: a copy of it, with its permissions, becomes PATH.bak, itself
    // replaced in one step
    // (written beside it under a unique name, flushed to disk, renamed), so at every moment
    // both the file and its backup are whole. True, doing nothing, when no regular file is
    // at the path; false with a reason when the copy could not be made. Also makes the
    // path's folder, as a save into a new slot needs it.
    static bool KeepBackup(const std::string& path, std::string& reason);
};
