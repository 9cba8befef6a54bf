/*
 * Finds the save slot from the environment, reads a file back under a size cap, and copies the
 * present file to its backup before it is replaced. No state is kept between calls. KeepBackup
 * leans on the other methods: IsFile tells it whether there is anything to copy and ReadText
 * fetches the bytes, which go to a temporary file that takes the backup's name only once it is
 * complete.
 */
#include "engine/save_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting whether the last writes reached the file.
    bool Close() {
        // The member is cleared before closing, so the destructor cannot close the number a second
        // time, when it may already belong to another file.
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_;
};

// One write may take only part of the data, so the loop moves on by what was taken: 100 bytes with
// 60 accepted leave 40 for the next round. A call interrupted by a signal is tried again.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

std::string SaveFiles::SlotPath() {
    const char* data = NonEmptyEnv("XDG_DATA_HOME");
    // A relative value would name a different place with each working directory, so it is passed
    // over for HOME.
    if (data != nullptr && fs::path(data).is_absolute()) {
        return (fs::path(data) / "zemabugs" / "population.json").string();
    }
    if (const char* home = NonEmptyEnv("HOME")) {
        return (fs::path(home) / ".local" / "share" / "zemabugs" / "population.json").string();
    }
    return {};
}

bool SaveFiles::IsFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

bool SaveFiles::ReadText(const std::string& path, std::size_t maxBytes, std::string& text,
                         std::string& reason) {
    // O_NONBLOCK: a FIFO named as the file must not stall the game; it is refused below.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        reason = errno == ENOENT ? "there is no file" : std::strerror(errno);
        return false;
    }
    struct stat info {};
    // Asking the open descriptor, not the path, makes the checks below hold for the very file that
    // is read, even if the name passes to another file meanwhile.
    if (::fstat(fd.get(), &info) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        reason = "it is a folder, not a file";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = "it is not a regular file";
        return false;
    }
    if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        reason = "it is larger than " + std::to_string(maxBytes >> 20) + " MiB";
        return false;
    }
    // Read to the end whatever the size said, but never past the cap: the file may be growing.
    std::string read;
    // The spare byte lets an unchanged file finish without growing the buffer: 10 bytes go into
    // 11, and the next read finds the end with one byte of room.
    read.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t used = 0;
    while (true) {
        if (used == read.size()) {
            // A full buffer of maxBytes + 1 bytes proves the file is over the cap. Smaller buffers
            // double up to that size: with a cap of 100, 60 becomes 101.
            if (read.size() > maxBytes) {
                reason = "it is larger than " + std::to_string(maxBytes >> 20) + " MiB";
                return false;
            }
            read.resize(std::min(read.size() * 2, maxBytes + 1));
        }
        const ssize_t got = ::read(fd.get(), read.data() + used, read.size() - used);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            reason = std::strerror(errno);
            return false;
        }
        if (got == 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
    }
    if (used > maxBytes) {
        reason = "it is larger than " + std::to_string(maxBytes >> 20) + " MiB";
        return false;
    }
    read.resize(used);
    text = std::move(read);
    return true;
}

bool SaveFiles::KeepBackup(const std::string& path, std::string& reason) {
    const fs::path target(path);
    std::error_code error;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), error);
    }
    if (!IsFile(path)) {
        return true;
    }
    std::string text;
    // A save is never larger than this; a bigger file at the path is kept as it is.
    constexpr std::size_t kMaxCopied = std::size_t{256} << 20;
    if (!ReadText(path, kMaxCopied, text, reason)) {
        reason = "the previous file could not be read for its backup: " + reason;
        return false;
    }
    const std::string backup = path + ".bak";
    // The temporary file sits in the backup's own folder because rename cannot cross file systems.
    std::string temporary = backup + ".XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    // mkostemp writes the chosen name over the X's, so it needs a writable buffer that ends in a
    // null.
    name.push_back('\0');
    FileDescriptor fd(::mkostemp(name.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        reason = std::string("the backup could not be written: ") + std::strerror(errno);
        return false;
    }
    temporary.assign(name.data());
    // The backup gets the permissions of the file it keeps, not the temporary file's 0600.
    struct stat original {};
    const bool moded =
        ::stat(path.c_str(), &original) != 0 || ::fchmod(fd.get(), original.st_mode & 0777) == 0;
    // The flush comes before the rename; otherwise a power cut could leave the backup's name on a
    // file whose data never reached the disk.
    const bool written =
        moded && WriteAll(fd.get(), text.data(), text.size()) && ::fsync(fd.get()) == 0;
    const int writeError = errno;
    if (!fd.Close() || !written) {
        ::unlink(temporary.c_str());
        reason = std::string("the backup could not be written: ") + std::strerror(writeError);
        return false;
    }
    // Only a plain file (or nothing) at NAME.bak is replaced; anything else stays untouched.
    struct stat info {};
    // lstat looks at the name itself, so a symbolic link is refused too, even one that leads to a
    // plain file.
    if (::lstat(backup.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        ::unlink(temporary.c_str());
        reason = "the backup path " + backup + " is not a regular file";
        return false;
    }
    if (::rename(temporary.c_str(), backup.c_str()) != 0) {
        reason = std::string("the backup could not be written: ") + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}
