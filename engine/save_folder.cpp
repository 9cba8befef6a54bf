/*
 * Wraps the system calls behind the save history and the lock on its folder. Listing and Stat
 * describe links themselves, and the two methods that give a file a new name refuse when that name
 * is taken, so an existing save is not overwritten. SaveFolder keeps nothing between calls;
 * FolderLock owns one descriptor, and keeping it open is what holds the lock.
 */
#include "engine/save_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

namespace {

std::string Reason(int number) {
    return std::strerror(number);
}

// At most one of the three kind flags is set; a pipe or socket leaves them all false.
SaveFolder::Item ItemOf(std::string name, const struct stat& info) {
    SaveFolder::Item item;
    item.name = std::move(name);
    item.modified = static_cast<std::int64_t>(info.st_mtime);
    item.size = static_cast<std::uint64_t>(info.st_size);
    item.inode = static_cast<std::uint64_t>(info.st_ino);
    item.regular = S_ISREG(info.st_mode);
    item.link = S_ISLNK(info.st_mode);
    item.folder = S_ISDIR(info.st_mode);
    return item;
}

}  // namespace

std::vector<SaveFolder::Item> SaveFolder::List(const std::string& folder) {
    std::vector<Item> items;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir) {
        return items;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        struct stat info {};
        // The name is looked up in the folder already open. An entry that vanished since it was
        // listed is left out.
        if (::fstatat(::dirfd(dir.get()), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        items.push_back(ItemOf(name, info));
    }
    return items;
}

bool SaveFolder::Stat(const std::string& path, Item& item) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return false;
    }
    item = ItemOf(std::filesystem::path(path).filename().string(), info);
    return true;
}

bool SaveFolder::Make(const std::string& folder, std::string& reason) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // create_directories also returns false for a folder that already exists, so the answer comes
    // from looking afterwards.
    if (std::filesystem::is_directory(folder, error)) {
        return true;
    }
    reason = "the folder " + folder + " cannot be made";
    return false;
}

bool SaveFolder::LinkNew(const std::string& from, const std::string& to, std::string& reason) {
#if defined(__EMSCRIPTEN__)
    // A web page's files have no hard links; the page's one thread is their only writer, so
    // a copy under the new name, made only where nothing is, does the same.
    struct stat existing {};
    // lstat also finds a link that leads nowhere. The look must come before the output stream
    // opens, as opening empties an existing file.
    if (::lstat(to.c_str(), &existing) == 0) {
        reason = Reason(EEXIST);
        return false;
    }
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    if (!in || !out || !(out << in.rdbuf()) || !out.flush()) {
        reason = Reason(errno != 0 ? errno : EIO);
        ::unlink(to.c_str());
        return false;
    }
    return true;
#else
    if (::link(from.c_str(), to.c_str()) != 0) {
        reason = Reason(errno);
        return false;
    }
    return true;
#endif
}

bool SaveFolder::MoveNew(const std::string& from, const std::string& to, std::string& reason) {
#if defined(__EMSCRIPTEN__)
    // No hard links and no refusing rename on a web page; its one thread looks, then renames.
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) {
        reason = Reason(EEXIST);
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        reason = Reason(errno);
        return false;
    }
    return true;
#else
    // The flag makes the check and the rename one step, so a file that appears at the new name in
    // between is not lost.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // These two errors mean the flag or the call is unsupported; any other, such as EEXIST, is
    // final.
    if (errno != EINVAL && errno != ENOSYS) {
        reason = Reason(errno);
        return false;
    }
    // A file system without the flag: a link and an unlink never replace either.
    if (::link(from.c_str(), to.c_str()) != 0 || ::unlink(from.c_str()) != 0) {
        reason = Reason(errno);
        return false;
    }
    return true;
#endif
}

bool SaveFolder::Remove(const std::string& path, std::string& reason) {
    // A file that is already gone counts as removed.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        reason = Reason(errno);
        return false;
    }
    return true;
}

std::int64_t SaveFolder::Now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

FolderLock::FolderLock(const std::string& folder) {
    const std::string path = folder + "/.lock";
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor and, with it,
    // the lock.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        return;
    }
    // LOCK_NB fails at once instead of waiting for the holder. The descriptor is stored only after
    // this succeeds, so Held is true only with the lock taken.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    // Without this test a self-move would close the descriptor and keep its number.
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}
