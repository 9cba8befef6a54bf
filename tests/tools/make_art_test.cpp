// The art generator: its rasteriser, its output files and their agreement with the committed art.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "tests/tools/art_png.h"
#include "tools/make_art/art_set.h"
#include "tools/make_art/canvas.h"
#include "tools/make_art/stone_art.h"

namespace {

namespace fs = std::filesystem;

constexpr double kPi = std::numbers::pi;

// A scratch folder of its own for each test, removed afterwards.
class MakeArtOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep tests running at the same time out of each other's
        // folders. The folder is cleared first in case an earlier process with the same id left
        // one behind.
        dir = fs::temp_directory_path() /
              ("make_art_test_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // GoogleTest calls this even after a failed ASSERT in the test body, so the folder does not
    // stay behind.
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// Adds up alpha as a fraction of a pixel: 255 counts as 1 and 51 as 0.2. The sum equals the
// covered area only when the paint is opaque.
double CoveredArea(const Canvas& canvas) {
    const Image image = canvas.Resolve();
    double area = 0.0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            area += image.At(x, y)[3] / 255.0;
        }
    }
    return area;
}

struct AreaCase {
    const char* name;
    Shape shape;
    double area;
};

TEST(ArtCanvas, FilledShapesCoverTheirTrueArea) {
    const float r = 5.3f;
    // The expected areas come from geometry, not from the rasteriser. The diamond has two
    // diagonals of 24, so 24 * 24 / 2 = 288. The grown square is the 10x10 square, four strips of
    // 10x2 and four quarter circles of radius 2, about 192.6 together.
    const AreaCase cases[] = {
        {"circle", Circle({16.3f, 15.7f}, r), kPi * r * r},
        {"turned ellipse", Ellipse({16.0f, 16.0f}, 9.0f, 4.0f, 0.6f), kPi * 9.0 * 4.0},
        {"capsule", Capsule({6.0f, 8.0f}, {24.0f, 20.0f}, 2.5f),
         2.0 * 2.5 * std::hypot(18.0, 12.0) + kPi * 2.5 * 2.5},
        // Off the sample grid, so that no sample sits exactly on an edge.
        {"diamond", Polygon({{16.1f, 4.05f}, {28.1f, 16.05f}, {16.1f, 28.05f}, {4.1f, 16.05f}}),
         288.0},
        {"ring", Subtraction(Circle({16.0f, 16.0f}, 10.0f), Circle({16.0f, 16.0f}, 6.0f)),
         kPi * (100.0 - 36.0)},
        {"quarter circle hanging off the corner", Circle({0.0f, 0.0f}, 8.0f), kPi * 16.0},
        {"grown square", Grown(Polygon({{10, 10}, {20, 10}, {20, 20}, {10, 20}}), 2.0f),
         100.0 + 4.0 * 10.0 * 2.0 + kPi * 4.0},
    };
    for (const AreaCase& c : cases) {
        // Each case needs a fresh canvas, or the areas of earlier shapes would be counted too.
        Canvas canvas(32, 32);
        canvas.Fill(c.shape, Rgba::Grey(1.0f));
        EXPECT_NEAR(CoveredArea(canvas), c.area, c.area * 0.02) << c.name;
    }
}

TEST(ArtCanvas, EdgesAreSmoothedAndLayersBlendOverEachOther) {
    Canvas canvas(8, 8);
    // A half-plane edge through the middle of column 4: that column is half covered.
    canvas.Fill(Polygon({{0, 0}, {4.5f, 0}, {4.5f, 8}, {0, 8}}), Rgba::Grey(1.0f, 0.5f));
    // The same shape is painted twice, so both layers share exactly the same edge.
    canvas.Fill(Polygon({{0, 0}, {4.5f, 0}, {4.5f, 8}, {0, 8}}), Rgba::Grey(1.0f, 0.5f));
    const Image image = canvas.Resolve();
    EXPECT_EQ(image.At(1, 3)[3], 191);  // two half-transparent layers: 1 - 0.5 * 0.5
    // 0.75 * 255 / 2 is about 96. This value also pins down the order of work: blending two layers
    // that were each already averaged to a quarter would give 1 - 0.75 * 0.75, or about 112.
    EXPECT_EQ(image.At(4, 3)[3], 96);   // half of that
    EXPECT_EQ(image.At(6, 3)[3], 0);
}

TEST(ArtCanvas, TransparentPixelsBesideAShapeCarryItsColourNotBlack) {
    // A scaled, filtered sprite mixes in the colour of its invisible pixels; black ones would
    // leave a dark seam round every bug.
    Canvas canvas(10, 10);
    canvas.Fill(Polygon({{3, 3}, {7, 3}, {7, 7}, {3, 7}}), Rgba::Hex(0xF03070));
    const Image image = canvas.Resolve();
    // The square's last inked column is 6, so column 8 is two pixels away: the colour has to
    // spread further than the direct neighbour.
    const std::uint8_t* beside = image.At(8, 5);
    EXPECT_EQ(beside[3], 0);
    EXPECT_EQ(beside[0], 0xF0);
    EXPECT_EQ(beside[1], 0x30);
    EXPECT_EQ(beside[2], 0x70);
}

TEST(ArtCanvas, ShapesEntirelyOffTheCanvasChangeNothing) {
    Canvas canvas(6, 6);
    canvas.Fill(Circle({-50.0f, 3.0f}, 4.0f), Rgba::Grey(1.0f));
    canvas.Fill(Capsule({3.0f, 100.0f}, {3.0f, 200.0f}, 4.0f), Rgba::Grey(1.0f));
    EXPECT_EQ(CoveredArea(canvas), 0.0);
    // A canvas without pixels must survive both Fill and Resolve.
    Canvas empty(0, 0);
    empty.Fill(Circle({0.0f, 0.0f}, 4.0f), Rgba::Grey(1.0f));
    EXPECT_EQ(empty.Resolve().width, 0);
}

// How far (in pixels, down the screen) the surface near the stone's centre has moved from
// one picture to the other: the shift that matches the two best.
int SurfaceShift(const Image& before, const Image& after) {
    // Tries each shift from -3 to 3 and keeps the one with the smallest sum of squared colour
    // differences over a 9x9 window. The window covers rows 8 to 16, so rows 5 to 19 of the first
    // picture are read and both pictures must be large enough for that. On a tie the smaller shift
    // stays.
    int best = 0;
    double bestError = 1e300;
    for (int dy = -3; dy <= 3; ++dy) {
        double error = 0.0;
        for (int y = 8; y <= 16; ++y) {
            for (int x = 8; x <= 16; ++x) {
                for (int ch = 0; ch < 3; ++ch) {
                    // A pixel at row y is compared with the one dy rows higher in the earlier
                    // picture, so a positive result means the surface moved down.
                    const double d = after.At(x, y)[ch] - before.At(x, y - dy)[ch];
                    error += d * d;
                }
            }
        }
        if (error < bestError) {
            bestError = error;
            best = dy;
        }
    }
    return best;
}

TEST(ArtStone, RisingFramesTurnItsTopDownSoFallingFramesRollItUpTheScreen) {
    // The game shows frame (y / 6) mod 8: moving up, the frames fall, and the top of a stone
    // that rolls upwards must move upwards too.
    for (const float start : {0.0f, 0.3f, 0.55f, 0.8f}) {
        // The step between the two turns must stay small, because SurfaceShift cannot recognise a
        // movement of more than three pixels. A shift of at least 1 as the turn grows means the
        // surface moves up when the turn falls.
        const int shift = SurfaceShift(DrawStone(start), DrawStone(start + 0.03f));
        EXPECT_GE(shift, 1) << "from turn " << start;
    }
}

TEST(ArtStone, AFullTurnComesBackToTheFirstFrame) {
    const Image first = DrawStone(0.0f);
    const Image turned = DrawStone(1.0f);
    // The sizes must agree before the loop indexes both buffers with one counter.
    ASSERT_EQ(first.rgba.size(), turned.rgba.size());
    for (std::size_t i = 0; i < first.rgba.size(); ++i) {
        // The tolerance of 2 leaves room for rounding, as a full turn need not give bit-identical
        // angles. ASSERT stops at the first differing byte instead of reporting each one.
        ASSERT_NEAR(first.rgba[i], turned.rgba[i], 2) << "byte " << i;
    }
}

TEST(MakeArt, CommittedImagesAreWhatTheGeneratorDraws) {
    // Fails when the drawing code changed but tools/make_art.sh was not run again.
    for (const ArtFile& file : MakeGameArt()) {
        const std::string path = std::string(ZEMA_ASSET_DIR) + "/" + file.name;
        const art_test::Pixels committed = art_test::LoadPng(path);
        ASSERT_TRUE(committed.Loaded()) << path;
        // Both sizes are asserted first because the loops below use the committed size to index
        // both pictures, and Pixels::At checks no bounds.
        ASSERT_EQ(committed.width, file.image.width) << file.name;
        ASSERT_EQ(committed.height, file.image.height) << file.name;
        int worst = 0;
        for (int y = 0; y < committed.height; ++y) {
            for (int x = 0; x < committed.width; ++x) {
                const std::uint8_t* p = committed.At(x, y);
                const std::uint8_t* q = file.image.At(x, y);
                // Where both pixels are fully transparent, only alpha is compared, since their
                // colour is invisible. If just one of them is transparent, all four channels
                // count.
                const int channels = (p[3] == 0 && q[3] == 0) ? 1 : 4;
                for (int ch = 0; ch < channels; ++ch) {
                    const int c = channels == 1 ? 3 : ch;
                    worst = std::max(worst, std::abs(p[c] - q[c]));
                }
            }
        }
        // Small rounding differences of up to 3 steps per channel are accepted; only the worst one
        // in the file is reported.
        EXPECT_LE(worst, 3) << file.name << " differs from the generator's drawing";
    }
}

TEST_F(MakeArtOutput, WritesEveryImageIntoANewNestedFolder) {
    const std::vector<ArtFile> art = MakeGameArt();
    // Neither "a" nor "b" exists yet, so WriteArt has to create both levels.
    const fs::path out = dir / "a" / "b";
    std::string error;
    ASSERT_TRUE(WriteArt(art, out.string(), error)) << error;
    for (const ArtFile& file : art) {
        const art_test::Pixels back = art_test::LoadPng((out / file.name).string());
        ASSERT_TRUE(back.Loaded()) << file.name;
        // PNG is lossless, so the bytes must match exactly, including the colour under transparent
        // pixels.
        EXPECT_EQ(back.rgba, file.image.rgba) << file.name;
    }
}

TEST_F(MakeArtOutput, ReportsAFolderThatCannotBeMade) {
    // A plain file standing where a folder is needed makes creation fail whatever rights the user
    // has.
    const fs::path blocker = dir / "plain_file";
    std::ofstream(blocker) << "not a folder";
    struct Case {
        std::string folder;
        std::string mention;
    };
    const Case cases[] = {
        {(blocker / "graphics").string(), (blocker / "graphics").string()},
        {blocker.string(), blocker.string()},
        {"", "no output folder"},
    };
    const std::vector<ArtFile> tiny = {{"dot.png", Image(1, 1)}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WriteArt(tiny, c.folder, error)) << c.folder;
        EXPECT_NE(error.find(c.mention), std::string::npos) << error;
    }
}

TEST_F(MakeArtOutput, CommandLineSaysWhatIsWrongAndExitsNonZero) {
    const fs::path blocker = dir / "plain_file";
    std::ofstream(blocker) << "x";
    const fs::path errors = dir / "stderr.txt";
    struct Case {
        std::string args;
        int exitCode;
        std::string mention;
    };
    // Wrong arguments are expected to end with 2 and failed output with 1. The mention is a
    // fragment that must appear on the error stream.
    const Case cases[] = {
        {"", 2, "usage"},
        {"--colour red", 2, "unknown option --colour"},
        {"one two", 2, "more than one output folder"},
        {(dir / "out").string() + " --preview", 2, "--preview needs a file name"},
        {(blocker / "out").string(), 1, "cannot make folder"},
        {(dir / "ok").string() + " --preview " + (blocker / "p.png").string(), 1, "cannot write"},
    };
    for (const Case& c : cases) {
        // The shell splits the arguments at blanks, so "one two" arrives as two. Its > empties the
        // error file for each case, so the text read below belongs to this run alone.
        const std::string command =
            std::string(MAKE_ART_PATH) + " " + c.args + " >/dev/null 2>" + errors.string();
        // system returns a wait status, not the exit code; WEXITSTATUS has meaning only once
        // WIFEXITED has confirmed a normal exit.
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.args;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.args;
        std::ifstream in(errors);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(text.find(c.mention), std::string::npos) << c.args << ": " << text;
    }
}

}  // namespace
