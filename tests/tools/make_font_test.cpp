// make_font as tools/make_fonts.sh runs it: real FreeType, real files in a scratch folder.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/tools/font_description.h"

namespace {

namespace fs = std::filesystem;

// The tests start the built make_font program through the shell and judge it by its exit status,
// its error text and the files it leaves behind. SetUp() prepares an empty folder, Path() names
// files in it, and Run() launches the tool and collects what it printed. The font_test helpers
// then read the description and its atlas back from disk. Successful runs are checked for
// soundness, cell height and coverage, refused ones for their message and for leaving no
// description.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class MakeFontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip returns from SetUp() here, so the test body does not run and dir_ stays empty;
        // TearDown() still runs and relies on that to remove nothing.
        if (!fs::exists(kDejaVu)) {
            GTEST_SKIP() << "needs fonts-dejavu-core";
        }
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep tests running side by side out of each other's
        // files.
        dir_ = fs::temp_directory_path() /
               ("make_font_test_" + std::to_string(::getpid()) + "_" + info->name());
        // Process ids come round again, so a folder left by an earlier run is emptied first;
        // otherwise an old f.fnt could fail the checks that nothing was written.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) {
            fs::remove_all(dir_);
        }
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    RunResult Run(const std::vector<std::string>& args) const {
        // MAKE_FONT_PATH is a string literal, joined to the quotes around it at compile time.
        // Single quotes carry spaces through the shell unchanged; the arguments themselves must
        // hold no single quote.
        std::string command = "'" MAKE_FONT_PATH "'";
        for (const std::string& arg : args) {
            command += " '" + arg + "'";
        }
        // Both output files are overwritten by the next Run(), so their text is read into the
        // result before returning. With /dev/null as input the tool cannot wait for a terminal.
        command += " >'" + Path("stdout.txt") + "' 2>'" + Path("stderr.txt") + "' </dev/null";
        const int status = std::system(command.c_str());
        RunResult result;
        // std::system() returns a wait status, not the exit code: on Linux an exit with 2 arrives
        // as 512 and WEXITSTATUS turns it into 2. A run ended by a signal gives -1, or 128 plus
        // the signal number when the shell reports it, and no test expects either.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = font_test::ReadFile(Path("stdout.txt")).value_or("");
        result.err = font_test::ReadFile(Path("stderr.txt")).value_or("");
        return result;
    }

    fs::path dir_;
};

TEST_F(MakeFontTest, WritesASoundPairAndRepeatsItByteForByte) {
    fs::create_directories(dir_ / "a");
    fs::create_directories(dir_ / "b");
    // Only the folder differs between the two runs. The description holds the atlas's file name,
    // so differing names would make the bytes differ as well.
    for (const char* sub : {"a", "b"}) {
        const RunResult run = Run(
            {"--font", kDejaVu, "--size", "12", "--out-fnt", Path(std::string(sub) + "/f.fnt")});
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    const std::vector<std::string> problems = font_test::FontPairProblems(Path("a/f.fnt"));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();

    const font_test::FontDescription font =
        font_test::ParseFontDescription(font_test::ReadFile(Path("a/f.fnt")).value_or(""));
    // A fatal check, because front() below needs an element.
    ASSERT_EQ(font.bitmaps.size(), 1u);
    EXPECT_EQ(font.bitmaps.front(), "f.png") << "the atlas defaults to the description's name";

    for (const char* name : {"f.fnt", "f.png"}) {
        EXPECT_EQ(font_test::ReadFile(Path(std::string("a/") + name)),
                  font_test::ReadFile(Path(std::string("b/") + name)))
            << name << " differs between two identical runs";
    }
}

TEST_F(MakeFontTest, ForcedHeightGivesEveryCellThatHeight) {
    const RunResult run = Run({"--font", kDejaVu, "--size", "10", "--height", "15", "--out-fnt",
                               Path("f.fnt"), "--out-png", Path("atlas.png")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(font_test::FontPairProblems(Path("f.fnt")).empty());
    const font_test::FontDescription font =
        font_test::ParseFontDescription(font_test::ReadFile(Path("f.fnt")).value_or(""));
    ASSERT_EQ(font.bitmaps.size(), 1u);
    EXPECT_EQ(font.bitmaps.front(), "atlas.png");
    for (const font_test::ParsedGlyph& glyph : font.glyphs) {
        EXPECT_EQ(glyph.h, 15) << "glyph " << glyph.code;
    }
}

TEST_F(MakeFontTest, TooSmallHeightIsRefusedAndWritesNothing) {
    const RunResult run =
        Run({"--font", kDejaVu, "--size", "20", "--height", "8", "--out-fnt", Path("f.fnt")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("too small"), std::string::npos) << run.err;
    // Without --out-png the atlas would be f.png beside the description, so both names are looked
    // for.
    EXPECT_FALSE(fs::exists(Path("f.fnt")));
    EXPECT_FALSE(fs::exists(Path("f.png")));
}

TEST_F(MakeFontTest, HeightBelowTallestPunctuationFitsItAndSaysWhich) {
    // At 10 px with light hinting, letters and digits need 10 rows but '`' and '_' reach
    // further; the cell keeps the letters whole, the others still show (an underscore below
    // the cell must not vanish), and the warning names them.
    const RunResult run =
        Run({"--font", kDejaVu, "--size", "10", "--height", "10", "--out-fnt", Path("f.fnt")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("'_'"), std::string::npos) << run.err;
    // The letter g hangs below the baseline but counts among the letters the cell must hold whole,
    // so the warning must not name it.
    EXPECT_EQ(run.err.find("'g'"), std::string::npos) << run.err;
    const std::vector<std::string> problems = font_test::FontPairProblems(Path("f.fnt"));
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(MakeFontTest, MonoHintingLeavesNoHalfCoveredPixels) {
    const RunResult run =
        Run({"--font", kDejaVu, "--size", "11", "--hinting", "mono", "--out-fnt", Path("f.fnt")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::optional<font_test::Image> atlas = font_test::LoadPng(Path("f.png"));
    ASSERT_TRUE(atlas.has_value());
    int opaque = 0;
    for (int y = 0; y < atlas->height; ++y) {
        for (int x = 0; x < atlas->width; ++x) {
            const int alpha = atlas->Channel(x, y, 3);
            // Fatal, so one bad pixel ends the test instead of filling the log with thousands of
            // failures.
            ASSERT_TRUE(alpha == 0 || alpha == 255) << "alpha " << alpha << " at " << x << "," << y;
            opaque += alpha == 255 ? 1 : 0;
        }
    }
    // A fully transparent atlas would pass the loop above, so some pixel must be opaque.
    EXPECT_GT(opaque, 0);
}

TEST_F(MakeFontTest, BadInputGetsAClearErrorNotACrash) {
    {
        // The inner scope closes the stream, which puts the text on disk before the tool opens the
        // file.
        std::ofstream notAFont(Path("notes.txt"));
        notAFont << "not a font\n";
    }
    struct Case {
        std::vector<std::string> args;
        // 1 when the options read well but the font or the output path fails, 2 when the command
        // line itself is wrong.
        int exitCode;
        const char* message;
    };
    const std::string out = Path("f.fnt");
    // In the last case --size comes at the very end, so no value follows it; in the one before,
    // --out-fnt is left out altogether.
    const std::vector<Case> cases = {
        {{"--font", Path("missing.ttf"), "--size", "10", "--out-fnt", out}, 1, "cannot open font"},
        {{"--font", Path("notes.txt"), "--size", "10", "--out-fnt", out}, 1, "not a font file"},
        {{"--font", kDejaVu, "--size", "10", "--out-fnt", Path("no/such/dir/f.fnt")},
         1,
         "cannot write"},
        {{"--font", kDejaVu, "--size", "10", "--out-fnt", out, "--colour", "red"},
         2,
         "unknown option"},
        {{"--font", kDejaVu, "--size", "ten", "--out-fnt", out}, 2, "expects a number"},
        {{"--font", kDejaVu, "--size", "0", "--out-fnt", out}, 2, "--size"},
        {{"--font", kDejaVu, "--size", "10", "--height", "-3", "--out-fnt", out}, 2, "--height"},
        {{"--font", kDejaVu, "--size", "10", "--hinting", "strong", "--out-fnt", out},
         2,
         "--hinting"},
        {{"--font", kDejaVu, "--size", "10"}, 2, "--out-fnt is required"},
        {{"--font", kDejaVu, "--out-fnt", out, "--size"}, 2, "needs a value"},
    };
    for (const Case& c : cases) {
        const RunResult run = Run(c.args);
        std::string shown;
        for (const std::string& arg : c.args) {
            shown += arg + " ";
        }
        EXPECT_EQ(run.exitCode, c.exitCode) << shown << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << shown << "\n" << run.err;
    }
    // One check after the loop covers the cases that name this path, since nothing removes the
    // file between runs.
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
