#include "engine/frame_log.h"

#include <cinttypes>
#include <cstdlib>

std::unique_ptr<FrameLog> FrameLog::FromEnvironment() {
    const char* path = std::getenv("ZEMABUGS_FRAME_LOG");
    if (path == nullptr || path[0] == '\0') {
        return nullptr;
    }
    return std::make_unique<FrameLog>(path);
}

FrameLog::FrameLog(const std::string& path) : file_(std::fopen(path.c_str(), "w")) {
    if (file_ != nullptr) {
        // A write to the disk in the middle of the frames could itself make one late: the
        // lines of twenty minutes of frames wait in memory and go out at the end.
        std::setvbuf(file_, nullptr, _IOFBF, kBufferBytes);
        std::fputs("# frame start and frame shown, nanoseconds on the monotonic clock\n", file_);
    }
}

FrameLog::~FrameLog() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void FrameLog::FrameShown(std::int64_t when) {
    if (file_ != nullptr) {
        std::fprintf(file_, "%" PRId64 " %" PRId64 "\n", started_, when);
    }
}
