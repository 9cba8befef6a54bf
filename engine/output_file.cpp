#include "engine/output_file.h"
#include "core/printable_text.h"
#include "engine/browser_page.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

std::string Reason(int number) {
    return std::strerror(number);
}

bool Fail(std::string& error, const std::string& reason) {
    error = reason;
    return false;
}

// Closes a descriptor when it goes out of scope unless released.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now; false (errno set) when the close reports a failed write.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool AllDigits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// The names of the process's own open streams: they are written where they point, never
// replaced, whatever kind of file is behind them.
bool IsStandardStream(std::string_view path) {
    if (path == "/dev/stdout" || path == "/dev/stderr") {
        return true;
    }
    for (std::string_view prefix : {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/"}) {
        if (path.starts_with(prefix)) {
            return AllDigits(path.substr(prefix.size()));
        }
    }
    if (path.starts_with("/proc/")) {
        const std::string_view rest = path.substr(6);
        const std::size_t slash = rest.find('/');
        return slash != std::string_view::npos && AllDigits(rest.substr(0, slash)) &&
               rest.substr(slash).starts_with("/fd/") && AllDigits(rest.substr(slash + 4));
    }
    return false;
}

// Splits a path into its folder and its last name; false when the last name is missing or is
// "." or "..".
bool SplitPath(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = path;
    } else {
        folder = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
    return !name.empty() && name != "." && name != "..";
}

// Writes every byte, waiting while a non-blocking pipe or terminal is full.
bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd wait{fd, POLLOUT, 0};
            if (::poll(&wait, 1, -1) < 0 && errno != EINTR) {
                return false;
            }
        } else {
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
    }
    return true;
}

// Opens for writing without blocking on a FIFO that nobody reads and without making a terminal
// the controlling one; `extra` adds O_APPEND, O_CREAT, ...
int OpenForWriting(const std::string& path, int extra) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | extra, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes to a device, FIFO, socket or standard stream where it is: appended, never replaced.
bool WriteInPlace(const std::string& path, std::string_view bytes, std::string& error) {
    Descriptor fd(OpenForWriting(path, O_APPEND));
    if (fd.Get() < 0) {
        return Fail(error, errno == ENXIO ? "nothing reads from it" : Reason(errno));
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return Fail(error, "it is a folder");
    }
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    }
    if (!WriteAll(fd.Get(), bytes)) {
        return Fail(error, Reason(errno));
    }
    if (!fd.Close()) {
        return Fail(error, Reason(errno));
    }
    return true;
}

// Permission bits a newly created file gets from the process's file mode mask.
mode_t NewFileMode() {
    static const mode_t mask = [] {
#if defined(__EMSCRIPTEN__)
        // The browser's C library starts with a mask of 0777 (no shell ever set one), which
        // would leave every file written without permissions, and unreadable to the page.
        ::umask(022);
#endif
        const mode_t current = ::umask(022);
        ::umask(current);
        return current;
    }();
    return static_cast<mode_t>(0666 & ~mask);
}

// Writes through a temporary file created exclusively beside `target`, then moves it into
// place: over the target when `replace`, otherwise only if nothing is there yet.
bool WriteThroughTemporary(const std::string& target, std::string_view bytes, mode_t mode,
                           bool replace, std::string& error) {
    std::string folder;
    std::string name;
    if (!SplitPath(target, folder, name)) {
        return Fail(error, "it names no file");
    }
    // Keep the temporary name within the file system's limit on one name.
    constexpr std::size_t kMaxStem = NAME_MAX - 16;
    if (name.size() > kMaxStem) {
        name.resize(kMaxStem);
    }
    std::string pattern = (folder == "/" ? "" : folder) + "/" + name + ".XXXXXX.part";
    std::unique_ptr<char[]> temporary(new char[pattern.size() + 1]);
    std::memcpy(temporary.get(), pattern.c_str(), pattern.size() + 1);
    // mkostemps creates with O_EXCL: an existing file or link under the name is never opened.
    Descriptor fd(::mkostemps(temporary.get(), 5, O_CLOEXEC));
    if (fd.Get() < 0) {
        return Fail(error, "cannot create a file in " + ShownPath(folder) + ": " + Reason(errno));
    }
    const std::string temporaryPath = temporary.get();
    bool ok = WriteAll(fd.Get(), bytes) && ::fchmod(fd.Get(), mode) == 0 && ::fsync(fd.Get()) == 0;
    int failure = errno;
    if (!fd.Close() && ok) {
        ok = false;
        failure = errno;
    }
    if (ok) {
        if (replace) {
            ok = ::rename(temporaryPath.c_str(), target.c_str()) == 0;
            failure = errno;
        } else {
            // A hard link fails rather than replace what another writer put there meanwhile.
            ok = ::link(temporaryPath.c_str(), target.c_str()) == 0;
            failure = errno;
            if (!ok && failure != EEXIST) {
#if defined(RENAME_NOREPLACE)
                ok = ::renameat2(AT_FDCWD, temporaryPath.c_str(), AT_FDCWD, target.c_str(),
                                 RENAME_NOREPLACE) == 0;
                failure = ok ? 0 : (errno == EEXIST ? EEXIST : failure);
#else
                // Without hard links or an atomic rename that refuses (a web page's files),
                // the page's one thread is the only writer: look, then rename.
                struct stat existing {};
                if (::lstat(target.c_str(), &existing) == 0) {
                    failure = EEXIST;
                } else {
                    ok = ::rename(temporaryPath.c_str(), target.c_str()) == 0;
                    failure = ok ? 0 : errno;
                }
#endif
            }
        }
    }
    ::unlink(temporaryPath.c_str());
    if (!ok) {
        return Fail(error, failure == EEXIST ? OutputFile::kAlreadyExists : Reason(failure));
    }
    return true;
}

bool WriteFile(const std::string& path, std::string_view bytes, bool replace, std::string& error) {
    if (path.empty()) {
        error = "no file name given";
        return false;
    }
    if (IsStandardStream(path)) {
        return WriteInPlace(path, bytes, error);
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            return Fail(error, "it is a folder");
        }
        if (!S_ISREG(info.st_mode)) {
            return WriteInPlace(path, bytes, error);
        }
        if (!replace) {
            return Fail(error, OutputFile::kAlreadyExists);
        }
        if (::access(path.c_str(), W_OK) != 0 || (info.st_mode & 0222) == 0) {
            return Fail(error, "the file is read-only");
        }
        // Through a link, the file it names is replaced and the link kept.
        std::string target = path;
        struct stat link {};
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                                 &std::free);
            if (!resolved) {
                return Fail(error, Reason(errno));
            }
            target = resolved.get();
        }
        return WriteThroughTemporary(target, bytes, info.st_mode & 0777, true, error);
    }
    if (errno != ENOENT) {
        return Fail(error, Reason(errno));
    }
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0) {
        return Fail(error, "it is a link to nothing");
    }
    return WriteThroughTemporary(path, bytes, NewFileMode(), replace, error);
}

}  // namespace

bool OutputFile::Write(const std::string& path, std::string_view bytes, std::string& error) {
    if (!WriteFile(path, bytes, true, error)) {
        return false;
    }
    BrowserPage::FileWritten(path);
    return true;
}

bool OutputFile::WriteNew(const std::string& path, std::string_view bytes, std::string& error) {
    if (!WriteFile(path, bytes, false, error)) {
        return false;
    }
    BrowserPage::FileWritten(path);
    return true;
}

bool OutputFile::Append(const std::string& path, std::string_view bytes, std::string& error) {
    if (path.empty()) {
        error = "no file name given";
        return false;
    }
    Descriptor fd(OpenForWriting(path, O_APPEND | O_CREAT));
    if (fd.Get() < 0) {
        return Fail(error, errno == ENXIO ? "nothing reads from it" : Reason(errno));
    }
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    }
    if (!WriteAll(fd.Get(), bytes) || !fd.Close()) {
        return Fail(error, Reason(errno));
    }
    return true;
}

bool OutputFile::CheckWritable(const std::string& path, const std::vector<std::string>& inputs,
                               std::string& error) {
    if (path.empty()) {
        error = "no file name given";
        return false;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        for (const std::string& input : inputs) {
            struct stat other {};
            if (!input.empty() && ::stat(input.c_str(), &other) == 0 &&
                other.st_dev == info.st_dev && other.st_ino == info.st_ino &&
                !S_ISCHR(info.st_mode)) {
                return Fail(error, "it is one of the game's inputs (" + ShownPath(input) + ")");
            }
        }
        if (S_ISDIR(info.st_mode)) {
            return Fail(error, "it is a folder");
        }
        if (::access(path.c_str(), W_OK) != 0) {
            return Fail(error, S_ISREG(info.st_mode) ? "the file is read-only" : Reason(errno));
        }
        if (S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0 && !IsStandardStream(path)) {
            return Fail(error, "the file is read-only");
        }
        if (S_ISREG(info.st_mode) && !IsStandardStream(path)) {
            // Replacing needs a new file beside it.
            std::string folder;
            std::string name;
            std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                                 &std::free);
            if (resolved && SplitPath(resolved.get(), folder, name) &&
                ::access(folder.c_str(), W_OK | X_OK) != 0) {
                return Fail(error,
                            "cannot create a file in " + ShownPath(folder) + ": " + Reason(errno));
            }
        }
        return true;
    }
    if (errno != ENOENT) {
        return Fail(error, Reason(errno));
    }
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0) {
        return Fail(error, "it is a link to nothing");
    }
    std::string folder;
    std::string name;
    if (!SplitPath(path, folder, name)) {
        return Fail(error, "it names no file");
    }
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0) {
        return Fail(error, "the folder " + ShownPath(folder) + " does not exist");
    }
    if (!S_ISDIR(folderInfo.st_mode)) {
        return Fail(error, ShownPath(folder) + " is not a folder");
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return Fail(error, "cannot create a file in " + ShownPath(folder) + ": " + Reason(errno));
    }
    return true;
}
