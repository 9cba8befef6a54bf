// tools/make_sounds as the build runs it: the game's effects written as WAV files, the same
// bytes each time, one line of figures per effect; a bad description or an effect too spiky to
// level stops it with the line and the reason, exit status 2 and no file written.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The built make_sounds program is run through the shell on a description file and an output
// folder, and its exit status, printed text and WAV files are checked. The game's own descriptions
// go through twice, into two folders that are then compared file by file. Faulty descriptions are
// written by Describe(), whose path is handed to Run(). Reading is binary, so bytes compare
// exactly, and a file that cannot be opened reads as empty text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class MakeSoundsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("make_sounds_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        // A parameterised test's name holds a slash, as in WithTheLineAndTheReason/spiky, so the
        // path can be two levels deep and both must be made.
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The descriptions come as a full path, the folder as a name inside dir_. The captured texts
    // lie beside that folder, not in it, so they are not counted among the effects.
    RunResult Run(const std::string& descriptions, const std::string& folder) const {
        const std::string command =
            "'" MAKE_SOUNDS_PATH "' '" + descriptions + "' '" + (dir_ / folder).string() + "' >'" +
            (dir_ / "out.txt").string() + "' 2>'" + (dir_ / "err.txt").string() + "' </dev/null";
        const int status = std::system(command.c_str());
        RunResult result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = ReadFile(dir_ / "out.txt");
        result.err = ReadFile(dir_ / "err.txt");
        return result;
    }
    std::string Describe(const std::string& text) const {
        const fs::path path = dir_ / "effects.txt";
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // tool runs. The file's name matters: the expected errors begin with effects.txt and a
        // line number.
        std::ofstream(path) << text;
        return path.string();
    }

    fs::path dir_;
};

}  // namespace

TEST_F(MakeSoundsTest, WritesEveryGameEffectTheSameEachTime) {
    const std::string effects = ZEMA_SOURCE_DIR "/assets/sounds/effects.txt";
    const RunResult first = Run(effects, "a");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const RunResult second = Run(effects, "b");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir_ / "a")) {
        ++files;
        // The last four characters, .wav, are cut off to find the effect's line in the output. The
        // newline in front of the search text means that line cannot be the first one printed.
        const std::string name = entry.path().filename().string();
        const std::string bytes = ReadFile(entry.path());
        EXPECT_EQ(bytes.substr(0, 4), "RIFF") << name;
        // Compared inside EXPECT_TRUE so that a failure prints the file's name and not its binary
        // contents.
        EXPECT_TRUE(bytes == ReadFile(dir_ / "b" / name)) << name;
        // One line of figures per effect.
        EXPECT_NE(first.out.find("\n" + name.substr(0, name.size() - 4) + " "), std::string::npos)
            << name;
    }
    // This count has to follow the number of effects in effects.txt.
    EXPECT_EQ(files, 15);
    EXPECT_NE(first.out.find("-14.00 dB"), std::string::npos) << first.out;
}

struct BadInput {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* what;
    const char* text;
    const char* error;
};

class MakeSoundsRefuses : public MakeSoundsTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(MakeSoundsRefuses, WithTheLineAndTheReason) {
    const RunResult run = Run(Describe(GetParam().text), "out");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(GetParam().error), std::string::npos) << run.err;
    // Each description names its effect a, so a.wav is the file a wrongly accepted one would
    // leave.
    EXPECT_FALSE(fs::exists(dir_ / "out" / "a.wav"));
}

// The first two faults stand on the second line of their text, hence the :2: in the message. The
// spiky one sets noise for 0.001 against a sine for 0.5 at gain -60: a burst a five-hundredth as
// long as the faint tone, so levelling the whole would push its peak too high.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, MakeSoundsRefuses,
    ::testing::Values(
        BadInput{"unknown_layer", "effect a 1\nhum for=1\nend\n",
                 "effects.txt:2: unknown word 'hum'"},
        BadInput{"no_pitch", "effect a 1\nsine for=1\nend\n", "effects.txt:2: a tone needs"},
        BadInput{"spiky", "effect a 0.5\nnoise for=0.001\nsine for=0.5 freq=40 gain=-60\nend\n",
                 "effect 'a' would peak at"}),
    [](const ::testing::TestParamInfo<BadInput>& param) { return std::string(param.param.what); });

TEST_F(MakeSoundsTest, AMissingDescriptionFileIsAnError) {
    const RunResult run = Run((dir_ / "nothing.txt").string(), "out");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("cannot read"), std::string::npos) << run.err;
}
