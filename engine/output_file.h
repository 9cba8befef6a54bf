// OutputFile: how every file the game writes (dump, screenshots, saves, statistics, logs) reaches
// the disk without destroying anything it should not.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class OutputFile {
  public:
    // The reason WriteNew gives when something is already at the path.
    static constexpr const char* kAlreadyExists = "it already exists";

    // Every call returns false with a short reason in `error` ("the file is read-only", ...),
    // for the caller to put after its own words and the path, and leaves nothing behind.

    // Writes `bytes` as the whole content of `path`.
    //
    // - Absent target, or a regular file the user may write: the bytes go to a fresh temporary
    //   file created exclusively beside the target ("NAME.XXXXXX.part", never through a link),
    //   which is then renamed over it, so the target is either the old file or the whole new
    //   one. A file that is replaced keeps its permission bits.
    // - A regular file the user may not write (or with no write permission at all, even for
    //   root), or a folder: refused, left untouched.
    // - A link to a regular file: the file it names is replaced; the link stays.
    // - A device, a FIFO, a socket, or a standard stream (/dev/stdout, /dev/stderr, /dev/fd/N,
    //   /proc/self/fd/N): written in place, appended to and never replaced, so
    //   `--dump /dev/stdout` prints the text. A FIFO nobody reads is refused, not waited on.
    static bool Write(const std::string& path, std::string_view bytes, std::string& error);

    // As Write, but only creates: fails when anything already exists at `path` (the existing
    // entry is never touched), so callers picking unique names cannot overwrite each other.
    static bool WriteNew(const std::string& path, std::string_view bytes, std::string& error);

    // Appends `bytes` to `path`, creating a missing regular file. Never truncates or replaces
    // what is there; a FIFO nobody reads is refused, not waited on.
    static bool Append(const std::string& path, std::string_view bytes, std::string& error);

    // The check made before the first frame, so a run does not play to its end only to find it
    // cannot save: false with a reason when `path` is empty, a folder, a read-only file, in a
    // missing or unwritable folder, or the same file as one of `inputs` (the input script, the
    // pack; names that do not exist are ignored). Creates nothing.
    static bool CheckWritable(const std::string& path, const std::vector<std::string>& inputs,
                              std::string& error);
};
