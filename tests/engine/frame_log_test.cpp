// The frame log that ZEMABUGS_FRAME_LOG asks the window for.
#include "engine/frame_log.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Sets or clears ZEMABUGS_FRAME_LOG for one test and puts back what was there.
class FrameLogEnvironment {
  public:
    explicit FrameLogEnvironment(const char* value) {
        if (const char* old = std::getenv(kName)) {
            // The text is copied because the setenv or unsetenv below may invalidate the pointer
            // getenv returned. If the variable was unset, saved_ stays without a value, so the
            // destructor can tell "unset" from "set to an empty string".
            saved_ = old;
        }
        if (value != nullptr) {
            setenv(kName, value, 1);
        } else {
            unsetenv(kName);
        }
    }
    ~FrameLogEnvironment() {
        if (saved_) {
            setenv(kName, saved_->c_str(), 1);
        } else {
            unsetenv(kName);
        }
    }
    // A copy would put the old value back a second time, perhaps over one set since.
    FrameLogEnvironment(const FrameLogEnvironment&) = delete;
    FrameLogEnvironment& operator=(const FrameLogEnvironment&) = delete;

  private:
    static constexpr const char* kName = "ZEMABUGS_FRAME_LOG";
    std::optional<std::string> saved_;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The process id keeps test runs going on at the same time apart; the name keeps the tests within
// one run apart.
fs::path ScratchFile(const char* name) {
    return fs::temp_directory_path() /
           (std::string("zemabugs_frame_log_") + std::to_string(::getpid()) + "_" + name);
}

}  // namespace

TEST(FrameLog, WritesOneLineOfStartAndShownPerFrame) {
    const fs::path path = ScratchFile("lines");
    {
        // The inner scope destroys the log before ReadAll opens the file, so the result does not
        // depend on when lines are flushed.
        FrameLog log(path.string());
        ASSERT_TRUE(log.IsOpen());
        log.FrameStarted(1'000'000'000);
        log.FrameShown(1'004'500'000);
        log.FrameStarted(1'020'000'000);
        // The odd last nanosecond would vanish if times were rounded or stored as floats of low
        // precision.
        log.FrameShown(1'026'000'001);
    }
    EXPECT_EQ(ReadAll(path),
              "# frame start and frame shown, nanoseconds on the monotonic clock\n"
              "1000000000 1004500000\n"
              "1020000000 1026000001\n");
    fs::remove(path);
}

TEST(FrameLog, TheEnvironmentDecidesWhetherThereIsOne) {
    {
        const FrameLogEnvironment unset(nullptr);
        EXPECT_EQ(FrameLog::FromEnvironment(), nullptr);
    }
    {
        // Set but empty counts the same as unset: no log at all.
        const FrameLogEnvironment empty("");
        EXPECT_EQ(FrameLog::FromEnvironment(), nullptr);
    }
    const fs::path path = ScratchFile("environment");
    {
        const FrameLogEnvironment named(path.c_str());
        // Declared after the guard, so the log is destroyed first, while the variable is still
        // set.
        const auto log = FrameLog::FromEnvironment();
        ASSERT_NE(log, nullptr);
        EXPECT_TRUE(log->IsOpen());
    }
    EXPECT_TRUE(fs::exists(path));
    fs::remove(path);

    // A place that cannot be written gives a closed log that takes frames without harm.
    const FrameLogEnvironment nowhere("/nonexistent-folder/frames.log");
    // Not null, unlike the unset case: callers have to ask IsOpen to learn that the file could not
    // be opened.
    const auto log = FrameLog::FromEnvironment();
    ASSERT_NE(log, nullptr);
    EXPECT_FALSE(log->IsOpen());
    log->FrameStarted(1);
    log->FrameShown(2);
}
