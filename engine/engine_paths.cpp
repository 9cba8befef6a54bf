#include "engine/engine_paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "build_settings.h"

namespace fs = std::filesystem;

namespace {

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return (value != nullptr && value[0] != '\0') ? value : nullptr;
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
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string EnginePaths::StateFolder() {
    // XDG asks for an absolute folder; a relative one is treated as unset.
    const char* state = NonEmptyEnv("XDG_STATE_HOME");
    if (state != nullptr && fs::path(state).is_absolute()) {
        return (fs::path(state) / "zemabugs").string();
    }
    if (const char* home = NonEmptyEnv("HOME")) {
        return (fs::path(home) / ".local" / "state" / "zemabugs").string();
    }
    return {};
}

bool EnginePaths::MakeStateFolder(std::string& folder) {
    folder = StateFolder();
    if (folder.empty()) {
        return false;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    return fs::is_directory(folder, error);
}

std::string EnginePaths::LogFile() {
    if (const char* overridden = std::getenv("ZEMABUGS_LOG_FILE")) {
        return overridden;
    }
    // XDG asks for an absolute folder; a relative one is treated as unset.
    const char* state = NonEmptyEnv("XDG_STATE_HOME");
    if (state != nullptr && fs::path(state).is_absolute()) {
        return (fs::path(state) / "zemabugs" / "zemabugs.log").string();
    }
    if (const char* home = NonEmptyEnv("HOME")) {
        return (fs::path(home) / ".local" / "state" / "zemabugs" / "zemabugs.log").string();
    }
    return {};
}
