/*
 * Works out file locations from the environment, the running executable and the disk. The folder
 * functions read variables through a passed-in function and share the private helpers above the
 * class code, which return an empty string for "no answer", so a caller moves on to its next
 * choice. Data files take another path: a resource name becomes an ordered list of candidates, and
 * the first one that is a regular file wins. File system queries here use the error-code
 * overloads, so a missing or forbidden path becomes an ordinary negative result instead of an
 * exception. No state is kept between calls; each one looks again.
 */
#include "engine/engine_paths.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "build_settings.h"

namespace fs = std::filesystem;

namespace {

// An XDG folder setting: absolute, or else unset (relative ones must be ignored).
std::string AbsoluteSetting(const EnginePaths::Environment& env, const char* name) {
    const char* value = env(name);
    // The null test must come first, since the next one reads the first character.
    if (value == nullptr || value[0] == '\0' || !fs::path(value).is_absolute()) {
        return {};
    }
    return value;
}

std::string Home(const EnginePaths::Environment& env) {
    return AbsoluteSetting(env, "HOME");
}

// $<variable>/zemabugs, else ~/<fallback>/zemabugs, else empty.
std::string GameFolder(const EnginePaths::Environment& env, const char* variable,
                       const char* fallback) {
    if (const std::string set = AbsoluteSetting(env, variable); !set.empty()) {
        return (fs::path(set) / "zemabugs").string();
    }
    if (const std::string home = Home(env); !home.empty()) {
        return (fs::path(home) / fallback / "zemabugs").string();
    }
    return {};
}

// True when `folder` is a directory now, making it (and its parents) if it was missing.
bool EnsureFolder(const std::string& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error)) {
        return true;
    }
    fs::create_directories(folder, error);
    // The return value of create_directories is not used, because it is also false when the folder
    // already exists, for example when another process made it after the check above. Looking
    // again settles it.
    return !error && fs::is_directory(folder, error);
}

std::string ReadText(const fs::path& path) {
    std::error_code error;
    // A config file is small; anything else at that name is not one.
    constexpr std::uintmax_t kLargest = 64 * 1024;
    // The type is checked before opening, because opening a pipe could block. A file of exactly
    // 65536 bytes is still read. Every refusal gives empty text, in which UserDir finds no key.
    if (!fs::is_regular_file(path, error) || fs::file_size(path, error) > kLargest || error) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The result is a view into the caller's text, so it must not outlive it. Dropping '\r' lets files
// with Windows line ends parse too.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    // For " a b " first is 1 and last is 3, so the length is 3 and the inner space stays.
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string EnginePaths::ToFileName(std::string_view name) {
    std::string result(name);
    for (char& c : result) {
        if (c == '\\') {
            c = '/';
        }
    }
    return result;
}

std::string EnginePaths::ExecutableDir() {
    std::error_code error;
    // On Linux this link names the running program's file, whatever the working directory is.
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return exe.parent_path().string();
}

std::vector<std::string> EnginePaths::Candidates(std::string_view name) {
    const fs::path file(ToFileName(name));
    if (file.empty()) {
        return {};
    }
    if (file.is_absolute()) {
        return {file.string()};
    }
    std::vector<std::string> result;
    const std::string exeDir = ExecutableDir();
    if (!exeDir.empty()) {
        result.push_back((fs::path(exeDir) / file).string());
    }
    result.push_back(file.string());
    const fs::path installed = fs::path(ZEMA_DATA_INSTALL_DIR) / file;
    // With an empty exeDir the path would start at ".." and so depend on the working directory.
    if (!exeDir.empty()) {
        // An install moved to another prefix (DESTDIR, a relocated package) keeps the data
        // beside bin/ even though the compiled-in folder no longer points there.
        const fs::path beside =
            (fs::path(exeDir) / ".." / "share" / "zemabugs" / file).lexically_normal();
        if (beside != installed.lexically_normal()) {
            result.push_back(beside.string());
        }
    }
    result.push_back(installed.string());
    return result;
}

std::string EnginePaths::FindFile(std::string_view name) {
    for (const std::string& candidate : Candidates(name)) {
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return {};
}

bool EnginePaths::ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::error_code error;
    if (path.empty() || !fs::is_regular_file(path, error)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    // Earlier contents of `out` are replaced; the early returns above leave them untouched. An
    // empty file succeeds with an empty `out`.
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool EnginePaths::MakeStateFolder(std::string& folder) {
    folder = StateFolder();
    if (folder.empty()) {
        return false;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    // The error from creating is ignored, since only the folder's presence counts. `folder` keeps
    // its name even when the result is false.
    return fs::is_directory(folder, error);
}

std::string EnginePaths::LogFile() {
    // Only null counts as unset. The value is used as it stands, so unlike the folder variables it
    // may be empty or relative.
    if (const char* overridden = std::getenv("ZEMABUGS_LOG_FILE")) {
        return overridden;
    }
    const std::string state = StateFolder();
    return state.empty() ? std::string() : (fs::path(state) / "zemabugs.log").string();
}

const char* EnginePaths::ProcessEnvironment(const char* name) {
    return std::getenv(name);
}

std::string EnginePaths::DataFolder(const Environment& env) {
    return GameFolder(env, "XDG_DATA_HOME", ".local/share");
}

std::string EnginePaths::StateFolder(const Environment& env) {
    return GameFolder(env, "XDG_STATE_HOME", ".local/state");
}

std::string EnginePaths::UserDir(std::string_view text, std::string_view key,
                                 const std::string& home) {
    std::string found;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // A last line without a newline empties the text here, which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#' || !line.starts_with(key)) {
            continue;
        }
        line = Trim(line.substr(key.size()));
        // This also rejects longer names that begin with the key: XDG_PICTURES_DIR_OLD leaves
        // "_OLD=...", which does not start with '='.
        if (!line.starts_with('=')) {
            continue;
        }
        line = Trim(line.substr(1));
        // The size test protects front() and back() on an empty line, and keeps a lone quote from
        // passing as both ends and making size() - 2 wrap around.
        if (line.size() < 2 || line.front() != '"' || line.back() != '"') {
            continue;
        }
        line = line.substr(1, line.size() - 2);
        // Shell quoting: a backslash keeps the next character as it is.
        std::string value;
        bool escaped = false;
        for (const char c : line) {
            // An escaped backslash lands here too, so two in a row yield one. A single one at the
            // very end adds nothing.
            if (escaped || c != '\\') {
                value.push_back(c);
                escaped = false;
            } else {
                escaped = true;
            }
        }
        std::string path;
        if (value == "$HOME" || value.starts_with("$HOME/")) {
            if (home.empty()) {
                continue;
            }
            // "$HOME" is 5 characters long, so with home /home/u the value "$HOME/Pics" becomes
            // /home/u/Pics. A name such as "$HOMER" fails the test above.
            path = home + value.substr(5);
        } else if (value.starts_with('/')) {
            path = value;
        } else {
            continue;  // only the two forms the user-dirs files use
        }
        found = path;  // the last setting of a key wins, as when the shell reads the file
    }
    return found;
}

std::string EnginePaths::PicturesFolder(const Environment& env) {
    const std::string home = Home(env);
    std::string config = AbsoluteSetting(env, "XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) {
        config = (fs::path(home) / ".config").string();
    }
    if (!config.empty()) {
        const std::string text = ReadText(fs::path(config) / "user-dirs.dirs");
        const std::string named = UserDir(text, "XDG_PICTURES_DIR", home);
        if (!named.empty() && EnsureFolder(named)) {
            return named;
        }
    }
    if (const std::string named = AbsoluteSetting(env, "XDG_PICTURES_DIR");
        !named.empty() && EnsureFolder(named)) {
        return named;
    }
    if (!home.empty()) {
        const fs::path pictures = fs::path(home) / "Pictures";
        std::error_code error;
        // This folder is only a guess, not a setting, so it is used if present but never created.
        if (fs::is_directory(pictures, error)) {
            return pictures.string();
        }
        return home;
    }
    return ".";
}
