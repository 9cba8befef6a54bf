// FrameLog: when ZEMABUGS_FRAME_LOG names a file, the window writes one line per frame into
// it: when the frame started and when it was shown, in nanoseconds on the monotonic clock.
// tools/frame_stats reads it back and says how steady the frames came.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class FrameLog {
  public:
    // The log named by the environment, or none when the variable is unset or empty.
    static std::unique_ptr<FrameLog> FromEnvironment();

    // Creates (or empties) the file; IsOpen() tells whether that worked.
    explicit FrameLog(const std::string& path);
    ~FrameLog();

    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    void FrameStarted(std::int64_t when) { started_ = when; }
    // Writes the frame's line; the stream's own buffer keeps this from touching the disk or
    // the heap every frame.
    void FrameShown(std::int64_t when);

  private:
    static constexpr std::size_t kBufferBytes = 2u << 20;

    std::FILE* file_ = nullptr;
    std::int64_t started_ = 0;
};
