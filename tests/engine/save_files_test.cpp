// The save's files: where the slot lives, reading a save back within limits, and the backup
// that keeps the previous file whole.
#include "engine/save_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A fresh folder of its own for each test, removed afterwards.
class SaveFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place with a unique suffix, so it needs a
        // writable buffer, and pattern holds the real folder name only after the call.
        std::string pattern = (fs::temp_directory_path() / "zema_save_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Reached only when the folder exists: a failed ASSERT leaves SetUp early with dir_ empty,
        // and TearDown, which still runs, then removes nothing.
        dir_ = pattern;
    }
    void TearDown() override {
        // The error_code overload reports a failed removal here instead of throwing out of
        // TearDown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    static void Put(const fs::path& path, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the code under test looks. An existing file is truncated, but a missing parent
        // folder is not created.
        std::ofstream(path, std::ios::binary) << text;
    }
    // Returns an empty string for a file that can't be opened, so a missing backup shows up as a
    // text mismatch.
    static std::string Get(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path dir_;
};

// Sets an environment variable (or clears it) for the scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied, not kept as a pointer, because the setenv or unsetenv below may invalidate
            // what getenv returned.
            old_ = old;
        }
        value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // An empty optional means the variable was unset before, which is kept apart from a variable
    // that was set to an empty string.
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    // Only the pointer is stored, so the name must outlive the scope; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(SaveFilesTest, SlotFollowsTheDataHomeOrTheHomeFolder) {
    struct Case {
        const char* dataHome;
        const char* home;
        std::string slot;
    };
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/zemabugs/population.json"},
        {"relative/data", "/home/me", "/home/me/.local/share/zemabugs/population.json"},
        {"", "/home/me", "/home/me/.local/share/zemabugs/population.json"},
        {nullptr, "/home/me", "/home/me/.local/share/zemabugs/population.json"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // Both variables are restored at the end of each pass, so no case sees the values of the
        // one before. A relative data home is passed over: "relative/data" with home "/home/me"
        // gives a slot under "/home/me/.local/share".
        ScopedEnv data("XDG_DATA_HOME", c.dataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(SaveFiles::SlotPath(), c.slot) << (c.dataHome ? c.dataHome : "(unset)");
    }
}

TEST_F(SaveFilesTest, ReadsAWholeFileAndRefusesWhatIsNoSaveWithTheReason) {
    Put(dir_ / "save.json", "{\"format\":1}");
    // Twice the 1024 byte limit used in the loop, yet far below one MiB, which is why the expected
    // reason speaks of 0 MiB.
    Put(dir_ / "big.json", std::string(2048, ' '));
    fs::create_directory(dir_ / "folder");
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string reason;
    };
    const Case cases[] = {
        {"missing.json", "there is no file"},
        {"folder", "it is a folder, not a file"},
        {"fifo", "it is not a regular file"},  // and the read does not wait for a writer
        {"big.json", "it is larger than 0 MiB"},
    };
    for (const Case& c : cases) {
        // A marker value, so that a refused read which clears or partly fills the caller's text is
        // caught.
        std::string text = "untouched";
        std::string reason;
        EXPECT_FALSE(SaveFiles::ReadText((dir_ / c.name).string(), 1024, text, reason)) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
        EXPECT_EQ(text, "untouched");
    }
    std::string text;
    std::string reason;
    ASSERT_TRUE(SaveFiles::ReadText((dir_ / "save.json").string(), 1024, text, reason)) << reason;
    EXPECT_EQ(text, "{\"format\":1}");
    // The limit is inclusive: 2048 bytes pass with a limit of 2048, though the same file was
    // refused at 1024.
    EXPECT_TRUE(SaveFiles::ReadText((dir_ / "big.json").string(), 2048, text, reason)) << reason;
}

TEST_F(SaveFilesTest, BackupKeepsThePreviousFileAndReplacesAnOlderBackup) {
    const fs::path save = dir_ / "population.json";
    std::string reason;
    // Nothing to keep yet: no backup appears.
    EXPECT_TRUE(SaveFiles::KeepBackup(save.string(), reason)) << reason;
    EXPECT_FALSE(fs::exists(dir_ / "population.json.bak"));

    Put(save, "first");
    ASSERT_TRUE(SaveFiles::KeepBackup(save.string(), reason)) << reason;
    EXPECT_EQ(Get(dir_ / "population.json.bak"), "first");
    EXPECT_EQ(Get(save), "first") << "the file itself stays until the save replaces it";

    Put(save, "second");
    ASSERT_TRUE(SaveFiles::KeepBackup(save.string(), reason)) << reason;
    EXPECT_EQ(Get(dir_ / "population.json.bak"), "second");
    // The backup has the file's permissions, whatever they are.
    for (const fs::perms mode : {fs::perms(0644), fs::perms(0640), fs::perms(0600)}) {
        // The backup from the previous round still has the previous mode, so going from 0644 to
        // 0640 fails the check below if the old backup's permissions survive.
        fs::permissions(save, mode);
        ASSERT_TRUE(SaveFiles::KeepBackup(save.string(), reason)) << reason;
        EXPECT_EQ(fs::status(dir_ / "population.json.bak").permissions() & fs::perms::all, mode);
    }
    // No temporary file is left beside them.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) {
        ++entries;
    }
    // The two entries are population.json and population.json.bak; the iterator skips the dot
    // entries.
    EXPECT_EQ(entries, 2);
}

TEST_F(SaveFilesTest, BackupMakesTheSlotFolderAndLeavesAnOddBackupPathAlone) {
    const fs::path save = dir_ / "new" / "zemabugs" / "population.json";
    std::string reason;
    // Neither "new" nor "zemabugs" exists yet. With no file to keep the call still succeeds, and
    // it must create both levels, because the Put below can't.
    EXPECT_TRUE(SaveFiles::KeepBackup(save.string(), reason)) << reason;
    EXPECT_TRUE(fs::is_directory(save.parent_path()));

    Put(save, "mine");
    fs::create_directory(save.string() + ".bak");
    // The folder in the backup's place gets content, so that clearing it away to make room would
    // be noticed.
    Put(fs::path(save.string() + ".bak") / "inside", "keep");
    EXPECT_FALSE(SaveFiles::KeepBackup(save.string(), reason));
    EXPECT_NE(reason.find("is not a regular file"), std::string::npos) << reason;
    EXPECT_EQ(Get(fs::path(save.string() + ".bak") / "inside"), "keep");
    // A refused backup must cost nothing: the save keeps its text just as the folder keeps its
    // file.
    EXPECT_EQ(Get(save), "mine");
}

}  // namespace
