#include "engine/file_identity.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Links followed to a name that does not exist yet, at most this many.
constexpr int kMaxLinks = 16;

// Where a link that leads nowhere would create its file: its target, read beside the link.
bool FollowDanglingLink(std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return false;
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
        return false;
    }
    target.resize(static_cast<std::size_t>(length));
    const std::size_t slash = path.find_last_of('/');
    if (target[0] != '/' && slash != std::string::npos) {
        target = path.substr(0, slash + 1) + target;
    }
    path = target;
    return true;
}

}  // namespace

std::optional<FileIdentity> FileIdentity::Of(const std::string& named) {
    if (named.empty()) {
        return std::nullopt;
    }
    std::string path = named;
    FileIdentity identity;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        identity.kind = S_ISREG(info.st_mode)                              ? Kind::Regular
                        : S_ISCHR(info.st_mode)                            ? Kind::Device
                        : S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) ? Kind::Stream
                                                                           : Kind::Other;
        identity.device = info.st_dev;
        identity.inode = info.st_ino;
        return identity;
    }
    // Not there yet: the folder it would go in, and its name there.
    for (int hop = 0; hop < kMaxLinks && FollowDanglingLink(path); ++hop) {
    }
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    identity.name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (identity.name.empty() || ::stat(folder.c_str(), &info) != 0) {
        return std::nullopt;
    }
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    return identity;
}
