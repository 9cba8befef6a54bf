// Writing the game's outputs: what is at the path (nothing, a file, a link, a FIFO, a device, a
// stream) decides how it is written, and nothing that should survive is ever destroyed.
#include "engine/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string rather than an error, so a comparison with
// expected text fails in the test itself. Links are followed: reading a link shows its target's
// bytes.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The unnamed stream closes at the end of the statement, so the bytes are on file before the
// caller changes the mode or starts a write. Existing contents are replaced.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Uses lstat, so a link reports its own mode and not its target's. The result still carries the
// file type bits, which is why callers mask it with 0777. After a failed lstat the test is marked
// failed and 0 comes back.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode;
}

// A fresh folder per test, removed afterwards.
class OutputFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string and not a literal.
        std::string pattern = (fs::temp_directory_path() / "zemabugs_output_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // A folder without owner write permission would keep its entries from being deleted, so
        // the permissions are added back before remove_all. The error_code overloads keep a failed
        // cleanup from throwing.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir_, ignored);
    }
    // The names in the folder, so a test can see that nothing was left behind.
    std::set<std::string> Names() const {
        // Lists one level only and does not look through links: a link, a FIFO or a folder appears
        // under its own name. A set makes comparisons independent of the order in which the folder
        // is read.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    std::string At(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

}  // namespace

// What Write finds at the path, what it must leave there, and in which files.
struct TargetCase {
    // Also becomes the test's name, so it must differ from the others even after punctuation and
    // spaces have turned into underscores.
    const char* what;
    // Builds the starting state in the fresh folder before Write runs. A fatal assertion in here
    // leaves only this function; the test body goes on.
    std::function<void(const fs::path& dir)> prepare;
    bool writes;
    const char* reason;                              // start of the reason when refused
    std::set<std::string> names;                     // the folder's names afterwards
    // May be null when the names and the result say enough, as in the folder case.
    std::function<void(const fs::path& dir)> check;  // what else must hold afterwards
};

class OutputFileTargets : public OutputFileTest,
                          public ::testing::WithParamInterface<TargetCase> {};

TEST_P(OutputFileTargets, WritesOrRefusesWithoutHarm) {
    const TargetCase& c = GetParam();
    c.prepare(dir_);
    std::string error;
    // Three of the checks below spell out these same bytes, so a change to the text has to be made
    // there too.
    const bool written = OutputFile::Write(At("state.json"), "{\"new\":1}\n", error);
    EXPECT_EQ(written, c.writes) << error;
    if (!c.writes) {
        EXPECT_TRUE(error.starts_with(c.reason)) << error;
    }
    // Compared after refusals as well as successes. A leftover temporary file fails here, and so
    // does a target "gone" created through the link to nothing.
    EXPECT_EQ(Names(), c.names);
    if (c.check) {
        c.check(dir_);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OutputFileTargets,
    ::testing::Values(
        TargetCase{"absent",
                   [](const fs::path&) {},
                   true,
                   "",
                   {"state.json"},
                   [](const fs::path& d) {
                       EXPECT_EQ(ReadAll(d / "state.json"), "{\"new\":1}\n");
                       // The mask can only be read by setting it, so it is set to 0 and put back
                       // at once. With a mask of 022 the new file must have 0666 & ~022 = 0644.
                       const mode_t mask = ::umask(0);
                       ::umask(mask);
                       EXPECT_EQ(ModeOf(d / "state.json") & 0777, 0666u & ~mask);
                   }},
        TargetCase{"writable file keeps its mode",
                   [](const fs::path& d) {
                       // The file must exist before chmod, which ignores the umask and so gives
                       // exactly 0640. Under the common mask 022 a newly made file would get 0644,
                       // so a write that lost the old mode shows up.
                       WriteText(d / "state.json", "old");
                       ::chmod((d / "state.json").c_str(), 0640);
                   },
                   true,
                   "",
                   {"state.json"},
                   [](const fs::path& d) {
                       EXPECT_EQ(ReadAll(d / "state.json"), "{\"new\":1}\n");
                       EXPECT_EQ(ModeOf(d / "state.json") & 0777, 0640u);
                   }},
        TargetCase{"read-only file",
                   [](const fs::path& d) {
                       // The text goes in before the mode forbids it. The folder stays writable,
                       // so replacing the file by a rename would be permitted; the refusal has to
                       // come from looking at the file's own mode. Root gets no exemption here.
                       WriteText(d / "state.json", "old");
                       ::chmod((d / "state.json").c_str(), 0444);
                   },
                   false,
                   "the file is read-only",
                   {"state.json"},
                   [](const fs::path& d) {
                       EXPECT_EQ(ReadAll(d / "state.json"), "old");
                       EXPECT_EQ(ModeOf(d / "state.json") & 0777, 0444u);
                   }},
        TargetCase{"folder",
                   [](const fs::path& d) { fs::create_directory(d / "state.json"); },
                   false,
                   "it is a folder",
                   {"state.json"},
                   nullptr},
        // The old temporary names: a link planted there is never followed, a file never lost.
        TargetCase{"link and file at the old temporary names",
                   [](const fs::path& d) {
                       // The target state.json does not exist yet. The link's relative target is
                       // resolved from the link's own folder, so opening state.json.tmp for
                       // writing would land in victim and destroy "precious".
                       WriteText(d / "victim", "precious");
                       fs::create_symlink("victim", d / "state.json.tmp");
                       WriteText(d / "notes.tmp", "notes");
                   },
                   true,
                   "",
                   {"state.json", "state.json.tmp", "victim", "notes.tmp"},
                   [](const fs::path& d) {
                       EXPECT_EQ(ReadAll(d / "victim"), "precious");
                       EXPECT_EQ(ReadAll(d / "notes.tmp"), "notes");
                       EXPECT_TRUE(fs::is_symlink(d / "state.json.tmp"));
                   }},
        TargetCase{"link to a file",
                   [](const fs::path& d) {
                       WriteText(d / "real.json", "old");
                       // Renaming a new file over state.json would replace the link and leave
                       // "old" in real.json. Both checks below are needed to tell that from a
                       // write to the link's target.
                       fs::create_symlink("real.json", d / "state.json");
                   },
                   true,
                   "",
                   {"state.json", "real.json"},
                   [](const fs::path& d) {
                       EXPECT_TRUE(fs::is_symlink(d / "state.json"));
                       EXPECT_EQ(ReadAll(d / "real.json"), "{\"new\":1}\n");
                   }},
        TargetCase{"link to nothing",
                   [](const fs::path& d) { fs::create_symlink("gone", d / "state.json"); },
                   false,
                   "it is a link to nothing",
                   {"state.json"},
                   nullptr},
        // A device is written where it is: the link to it and the device itself stay.
        TargetCase{"link to the null device",
                   [](const fs::path& d) { fs::create_symlink("/dev/null", d / "state.json"); },
                   true,
                   "",
                   {"state.json"},
                   [](const fs::path& d) {
                       EXPECT_TRUE(fs::is_symlink(d / "state.json"));
                       // Asks about the device itself and not the link, since a replaced device
                       // would be an ordinary file from then on.
                       EXPECT_TRUE(fs::is_character_file("/dev/null"));
                   }},
        // Nobody reads the FIFO: refused at once rather than waiting for ever.
        TargetCase{
            "FIFO without a reader",
            [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "state.json").c_str(), 0600), 0); },
            false,
            "nothing reads from it",
            {"state.json"},
            [](const fs::path& d) { EXPECT_TRUE(fs::is_fifo(d / "state.json")); }}),
    [](const ::testing::TestParamInfo<TargetCase>& param) {
        // GoogleTest accepts only letters, digits and underscores here, so "read-only file"
        // becomes "read_only_file". The cast to unsigned char matters because isalnum is undefined
        // for negative char values.
        std::string name = param.param.what;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

TEST_F(OutputFileTest, FifoWithAReaderGetsTheBytesAndStaysAFifo) {
    const std::string fifo = At("state.json");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader opens without blocking, so the writer finds it there.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string error;
    // Writing and reading can share one thread because these 16 bytes fit in the FIFO's buffer.
    // The reader must stay open until after the read, or the buffered bytes would be lost.
    ASSERT_TRUE(OutputFile::Write(fifo, "through the pipe", error)) << error;
    char buffer[64] = {};
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    // A failed read returns -1, which would turn into an enormous length if cast directly; it is
    // treated as no bytes.
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "through the pipe");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Names(), std::set<std::string>{"state.json"});
}

// "/dev/fd/N" is an open stream of the process: written where it points, like /dev/stdout.
TEST_F(OutputFileTest, StandardStreamNameWritesIntoTheStream) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // More than a pipe holds at once, so the writer must wait for the reader in between.
    const std::string big(200000, 'x');
    // The reader needs a thread of its own. A deferred task would not start until get(), while
    // Write would already be stuck on a full pipe.
    auto drained = std::async(std::launch::async, [&] {
        std::string got;
        char buffer[4096];
        ssize_t n;
        // read returns 0 only once every write end is closed. That is why the test closes
        // pipeEnds[1] before get(); the other order would wait for ever.
        while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    });
    std::string error;
    const bool written = OutputFile::Write("/dev/fd/" + std::to_string(pipeEnds[1]), big, error);
    ::close(pipeEnds[1]);
    // An EXPECT and not an ASSERT, so that after a failure the thread is still collected and the
    // read end closed.
    EXPECT_TRUE(written) << error;
    EXPECT_EQ(drained.get().size(), big.size());
    ::close(pipeEnds[0]);
}

TEST_F(OutputFileTest, StandardStreamOnAFileAppendsToIt) {
    WriteText(dir_ / "out.txt", "before\n");
    // On Linux, opening a /proc/self/fd name gives a new open file that does not inherit this
    // descriptor's append flag. Opened plainly, it would write from offset 0, and with truncation
    // "before" would be gone; the final text rules out both.
    const int fd = ::open(At("out.txt").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    std::string error;
    EXPECT_TRUE(OutputFile::Write("/proc/self/fd/" + std::to_string(fd), "after\n", error))
        << error;
    ::close(fd);
    EXPECT_EQ(ReadAll(dir_ / "out.txt"), "before\nafter\n");
    EXPECT_EQ(Names(), std::set<std::string>{"out.txt"});
}

TEST_F(OutputFileTest, MissingFolderIsRefused) {
    std::string error;
    EXPECT_FALSE(OutputFile::Write(At("no/state.json"), "x", error));
    EXPECT_FALSE(error.empty());
    // The same error string is used again, so the exact comparison also shows that the second
    // refusal replaced the first one's text.
    EXPECT_FALSE(OutputFile::Write("", "x", error));
    EXPECT_EQ(error, "no file name given");
    EXPECT_TRUE(Names().empty());
}

TEST_F(OutputFileTest, WriteNewNeverReplaces) {
    std::string error;
    ASSERT_TRUE(OutputFile::WriteNew(At("shot.png"), "first", error)) << error;
    EXPECT_FALSE(OutputFile::WriteNew(At("shot.png"), "second", error));
    EXPECT_EQ(error, OutputFile::kAlreadyExists);
    // A link to nothing still occupies its name. Following it would find no file and create
    // "gone", which the list of names at the end would reveal.
    fs::create_symlink("gone", dir_ / "link.png");
    EXPECT_FALSE(OutputFile::WriteNew(At("link.png"), "third", error));
    EXPECT_EQ(ReadAll(dir_ / "shot.png"), "first");
    EXPECT_EQ(Names(), (std::set<std::string>{"shot.png", "link.png"}));
}

TEST_F(OutputFileTest, AppendAddsAndCreates) {
    std::string error;
    ASSERT_TRUE(OutputFile::Append(At("game.log"), "one\n", error)) << error;
    ASSERT_TRUE(OutputFile::Append(At("game.log"), "two\n", error)) << error;
    EXPECT_EQ(ReadAll(dir_ / "game.log"), "one\ntwo\n");
    // Without a reader a plain blocking open for writing would hang the test, so Append has to
    // notice this and return.
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(OutputFile::Append(At("fifo"), "x", error));
    EXPECT_EQ(error, "nothing reads from it");
}

// The check before the first frame: the same answers as a write would give, plus the inputs.
TEST_F(OutputFileTest, CheckFindsWhatAWriteWouldMeet) {
    WriteText(dir_ / "script.txt", "1 N\n");
    WriteText(dir_ / "Graphics.paq", "pack");
    fs::create_symlink("script.txt", dir_ / "alias.txt");
    // A hard link is a second name for the same file with no path leading back to the first, so
    // comparing resolved paths would miss it; only the file's identity gives it away.
    fs::create_hard_link(dir_ / "Graphics.paq", dir_ / "hard.paq");
    WriteText(dir_ / "ro.json", "old");
    ::chmod(At("ro.json").c_str(), 0444);
    fs::create_directory(dir_ / "sub");
    // One input does not exist. The check has to cope with that, and must not take the equally
    // absent state.json for the same file.
    const std::vector<std::string> inputs = {At("script.txt"), At("Graphics.paq"),
                                             At("missing-input")};
    struct Row {
        std::string path;
        bool ok;
        const char* reason;
    };
    const Row rows[] = {
        {At("state.json"), true, ""},
        {At("sub/../state.json"), true, ""},
        {"/dev/null", true, ""},
        {At("script.txt"), false, "it is one of the game's inputs"},
        {At("sub/../script.txt"), false, "it is one of the game's inputs"},
        {At("alias.txt"), false, "it is one of the game's inputs"},
        {At("hard.paq"), false, "it is one of the game's inputs"},
        {At("ro.json"), false, "the file is read-only"},
        {At("sub"), false, "it is a folder"},
        {At("no/state.json"), false, "the folder "},
        {At("ro.json/state.json"), false, ""},
        {"", false, "no file name given"},
    };
    for (const Row& row : rows) {
        std::string error;
        EXPECT_EQ(OutputFile::CheckWritable(row.path, inputs, error), row.ok)
            << row.path << ": " << error;
        if (!row.ok) {
            // Only the start is compared, since some reasons go on to name a path. The empty
            // reason for ro.json/state.json matches every text, so that row asks only for a
            // refusal.
            EXPECT_TRUE(error.starts_with(row.reason)) << row.path << ": " << error;
        }
    }
    // state.json was accepted twice yet is not in the list: checking must not leave behind a file
    // it made to try the folder.
    EXPECT_EQ(Names(), (std::set<std::string>{"script.txt", "Graphics.paq", "alias.txt", "hard.paq",
                                              "ro.json", "sub"}));
}

TEST_F(OutputFileTest, CheckFindsAnUnwritableFolder) {
    // Root bypasses the permission bits, so both calls would succeed there.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes in any folder";
    }
    // Mode 0555 lets the folder be listed and entered but nothing be created in it, so is_empty
    // can still look inside at the end. Being empty, it can be removed through its writable
    // parent.
    fs::create_directory(dir_ / "locked");
    ::chmod(At("locked").c_str(), 0555);
    std::string error;
    EXPECT_FALSE(OutputFile::CheckWritable(At("locked/state.json"), {}, error));
    EXPECT_TRUE(error.starts_with("cannot create a file in")) << error;
    EXPECT_FALSE(OutputFile::Write(At("locked/state.json"), "x", error));
    EXPECT_TRUE(fs::is_empty(dir_ / "locked"));
}
