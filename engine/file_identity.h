// FileIdentity: which file a path names, so two different spellings of one file (a link, "./",
// a hard link, a folder reached two ways) are known to be the same.
#pragma once

#include <sys/types.h>
#include <optional>
#include <string>

struct FileIdentity {
    // Device: a character device; Stream: a FIFO or a socket; Other: a folder and the rest.
    enum class Kind { Absent, Regular, Device, Stream, Other };

    Kind kind = Kind::Absent;
    // An existing entry: its device and inode. An absent one: its folder's, with the name it
    // would be created under.
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;

    // Nothing when the path can name no file (its folder is missing, it is empty). A link that
    // leads nowhere stands for the file it would make.
    static std::optional<FileIdentity> Of(const std::string& path);

    // Whether the two are one file, or one file still to be made.
    bool Same(const FileIdentity& other) const {
        return kind == other.kind && device == other.device && inode == other.inode &&
               name == other.name;
    }
};
