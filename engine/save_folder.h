// SaveFolder: the file operations of the save history: listing the folder, keeping an earlier
// save under a fresh name without copying it, setting a file aside, removing what the history
// no longer keeps, and the lock one running game holds on the folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SaveFolder {
  public:
    // One name in the folder, as lstat sees it (links are not followed).
    struct Item {
        std::string name;
        // Seconds since the epoch of the last change of its content.
        std::int64_t modified = 0;
        std::uint64_t size = 0;
        // Which file it is: a file written anew under the same name has another.
        std::uint64_t inode = 0;
        bool regular = false;
        bool link = false;
        bool folder = false;
    };

    // Every entry of the folder but "." and ".."; empty when it cannot be read.
    static std::vector<Item> List(const std::string& folder);
    // What is at the path (links not followed); false when nothing is.
    static bool Stat(const std::string& path, Item& item);
    // Makes the folder and its parents; false with a reason when it cannot be made.
    static bool Make(const std::string& folder, std::string& reason);

    // Gives the regular file at `from` a second name `to` (a hard link: no copy, the same
    // permissions and time); never replaces anything at `to`.
    static bool LinkNew(const std::string& from, const std::string& to, std::string& reason);
    // Renames `from` to `to` unless something is already at `to`.
    static bool MoveNew(const std::string& from, const std::string& to, std::string& reason);
    // Removes one file or link (never a folder).
    static bool Remove(const std::string& path, std::string& reason);
    // Seconds since the epoch now.
    static std::int64_t Now();
};

// FolderLock: an advisory lock (flock) on FOLDER/.lock, held from construction until the
// object goes. A second holder in another process fails to take it; the lock goes with the
// process, so a killed game never leaves it behind.
class FolderLock {
  public:
    FolderLock() = default;
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;

    bool Held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};
