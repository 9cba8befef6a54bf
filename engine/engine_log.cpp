#include "engine/engine_log.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/output_file.h"

EngineLog::EngineLog(std::string path) : path_(std::move(path)) {}

void EngineLog::Write(const std::string& text) {
    // One message, one line: a stray line break inside would split it in the file.
    std::string line = text;
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    if (path_.empty() || fileFailed_) {
        return;
    }
    const std::filesystem::path file(path_);
    std::error_code error;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), error);
    }
    std::string reason;
    if (!OutputFile::Append(path_, line + '\n', reason)) {
        // Say it once; a read-only home must not bury the real messages in complaints.
        fileFailed_ = true;
        std::fprintf(stderr, "Cannot write the log file %s; logging to stderr only.\n",
                     path_.c_str());
    }
}
