// ProcessLauncher starts the program itself with its arguments exactly as given: no shell reads
// them, so quotes, semicolons and $(...) in a link stay text. It does not wait for the program
// and leaves no child of ours behind.
#include "engine/process_launcher.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

class LauncherFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        root_ = fs::temp_directory_path() / ("zema_launcher_" + std::to_string(random()));
        fs::create_directories(root_);
        // The recorder writes each argument it got on a line of its own, then renames the
        // file into place, so a reader never sees half of it.
        recorder_ = root_ / "recorder";
        std::ofstream(recorder_)
            << "#!/bin/sh\n"
               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.part\"\n"
               "mv \"$0.part\" \"$0.args\"\n";
        fs::permissions(recorder_, fs::perms::owner_all);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // The recorder's lines, once it has written them (up to ten seconds).
    std::vector<std::string> RecordedArguments() const {
        const fs::path args = root_ / "recorder.args";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(args) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::vector<std::string> lines;
        std::ifstream in(args);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    fs::path root_;
    fs::path recorder_;
};

}  // namespace

TEST_F(LauncherFolder, PassesEachArgumentAsGivenWithoutAShell) {
    const std::string marker = (root_ / "shell-ran").string();
    const std::vector<std::string> argv = {
        recorder_.string(),
        "https://www.kelvarn.example/?a=1;touch " + marker + "&b=$(touch " + marker + ")",
        "two words 'quoted' \"double\" `touch " + marker + "` | > " + marker,
    };
    ASSERT_TRUE(ProcessLauncher::LaunchDetached(argv));

    const std::vector<std::string> recorded = RecordedArguments();
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0], argv[1]);
    EXPECT_EQ(recorded[1], argv[2]);
    EXPECT_FALSE(fs::exists(marker));

    // The middle process has been reaped and the program belongs to init: nothing is left for
    // us to wait for.
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(LauncherFolder, ReportsAProgramThatCannotBeStarted) {
    EXPECT_FALSE(ProcessLauncher::LaunchDetached({(root_ / "no-such-program").string()}));
    EXPECT_FALSE(ProcessLauncher::LaunchDetached({}));
    EXPECT_FALSE(ProcessLauncher::LaunchDetached({""}));
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}
