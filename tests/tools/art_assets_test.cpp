// The committed images, checked against what the game's graphics table expects of them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "tests/tools/art_png.h"

namespace {

using art_test::LoadPng;
using art_test::Pixels;

// The build supplies the asset folder as a macro, so the tests find the images from any working
// directory.
std::string AssetPath(const std::string& name) {
    return std::string(ZEMA_ASSET_DIR) + "/" + name;
}

// The size of an image and of one frame in it. Frames lie side by side in a single row, so the
// height of the image is that of a frame.
struct ArtCase {
    const char* file;
    int width;
    int height;
    int frameWidth;
    int frameHeight;
};

// GoogleTest finds this by its name and argument type, and prints the file name for a case instead
// of its raw bytes.
void PrintTo(const ArtCase& c, std::ostream* out) {
    *out << c.file;
}

const ArtCase kArt[] = {
    {"kelvarn.png", 377, 166, 377, 166},
    {"cursor.png", 4, 4, 4, 4},
    {"bug.png", 368, 46, 46, 46},
    {"stone.png", 192, 24, 24, 24},
};

// The bug strip gives 368 / 46 = 8 frames, the stone strip 192 / 24 = 8, and the logo and the
// cursor one each.
int FrameCount(const ArtCase& c) {
    return c.width / c.frameWidth;
}

class CommittedArt : public ::testing::TestWithParam<ArtCase> {
  protected:
    void SetUp() override {
        image = LoadPng(AssetPath(GetParam().file));
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use the
        // image without asking again whether it loaded.
        ASSERT_TRUE(image.Loaded()) << "cannot read " << AssetPath(GetParam().file);
    }
    Pixels image;
};

TEST_P(CommittedArt, HasTheSizeOfItsFrameStrip) {
    EXPECT_EQ(image.width, GetParam().width);
    EXPECT_EQ(image.height, GetParam().height);
}

TEST_P(CommittedArt, EveryFrameHasTransparentCornersAndSomethingToShow) {
    const ArtCase& c = GetParam();
    // The loops take their columns from the table, so a narrower image has to stop the test before
    // a pixel outside it is read.
    ASSERT_EQ(image.width, c.width);
    for (int f = 0; f < FrameCount(c); ++f) {
        const int x0 = f * c.frameWidth;
        const int x1 = x0 + c.frameWidth - 1;
        const int y1 = c.frameHeight - 1;
        EXPECT_EQ(image.Alpha(x0, 0), 0) << "frame " << f << " top left";
        EXPECT_EQ(image.Alpha(x1, 0), 0) << "frame " << f << " top right";
        EXPECT_EQ(image.Alpha(x0, y1), 0) << "frame " << f << " bottom left";
        EXPECT_EQ(image.Alpha(x1, y1), 0) << "frame " << f << " bottom right";
        int opaque = 0;
        for (int y = 0; y < c.frameHeight; ++y) {
            for (int x = x0; x <= x1; ++x) {
                // Only full opacity counts, so a frame of faint pixels still fails as nearly
                // empty.
                opaque += image.Alpha(x, y) == 255 ? 1 : 0;
            }
        }
        // A twentieth of the frame, rounded down: a bug frame needs more than 2116 / 20 = 105
        // opaque pixels, a stone frame more than 28, and the 4 by 4 cursor at least one.
        EXPECT_GT(opaque, c.frameWidth * c.frameHeight / 20) << "frame " << f << " is nearly empty";
    }
}

INSTANTIATE_TEST_SUITE_P(Graphics, CommittedArt, ::testing::ValuesIn(kArt));

// The number of pixels whose colour or opacity differs visibly between two frames.
int DifferingPixels(const Pixels& strip, int frameSize, int a, int b) {
    int count = 0;
    for (int y = 0; y < frameSize; ++y) {
        for (int x = 0; x < frameSize; ++x) {
            const std::uint8_t* p = strip.At(a * frameSize + x, y);
            const std::uint8_t* q = strip.At(b * frameSize + x, y);
            for (int ch = 0; ch < 4; ++ch) {
                // A pixel transparent in both frames is passed over, since its stored colour
                // cannot be seen. One visible in either counts once, however many channels differ.
                if (std::abs(p[ch] - q[ch]) > 24 && (p[3] > 0 || q[3] > 0)) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

TEST(CommittedArtAnimation, NoTwoFramesOfAStripLookAlike) {
    struct Strip {
        const char* file;
        int frameSize;
        int minDifferent;  // pixels
    };
    // The least difference suits the size of the frame: 40 of a bug's 2116 pixels, 25 of a stone's
    // 576.
    for (const Strip& s : {Strip{"bug.png", 46, 40}, Strip{"stone.png", 24, 25}}) {
        const Pixels strip = LoadPng(AssetPath(s.file));
        ASSERT_TRUE(strip.Loaded()) << s.file;
        const int frames = strip.width / s.frameSize;
        ASSERT_EQ(frames, 8) << s.file;
        for (int a = 0; a < frames; ++a) {
            // Starting past a compares each pair once, 28 pairs for 8 frames, and not only
            // neighbours.
            for (int b = a + 1; b < frames; ++b) {
                EXPECT_GE(DifferingPixels(strip, s.frameSize, a, b), s.minDifferent)
                    << s.file << " frames " << a << " and " << b;
            }
        }
    }
}

TEST(CommittedArtBug, HotSpotLiesOnTheBodyInEveryFrame) {
    const Pixels bug = LoadPng(AssetPath("bug.png"));
    ASSERT_TRUE(bug.Loaded());
    for (int f = 0; f < 8; ++f) {
        // The hot spot and a few pixels round it: the body, not a gap between the legs.
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                // The hot spot is at (23, 16) within a 46-pixel frame, so frame 2 is checked
                // around x = 2 * 46 + 23 = 115, in a square of 7 by 7 pixels.
                EXPECT_EQ(bug.Alpha(f * 46 + 23 + dx, 16 + dy), 255)
                    << "frame " << f << " at (" << 23 + dx << ", " << 16 + dy << ")";
            }
        }
    }
}

TEST(CommittedArtBug, IsLightNeutralGreySoThatTheGeneTintGivesItsColour) {
    const Pixels bug = LoadPng(AssetPath("bug.png"));
    ASSERT_TRUE(bug.Loaded());
    long brightnessSum = 0;
    int bodyPixels = 0;
    for (int y = 0; y < bug.height; ++y) {
        for (int x = 0; x < bug.width; ++x) {
            const std::uint8_t* p = bug.At(x, y);
            if (p[3] == 0) {
                continue;
            }
            // Grey means that red, green and blue nearly agree. This holds for half-transparent
            // edge pixels too, as only fully transparent ones were passed over.
            ASSERT_LE(std::abs(p[0] - p[1]), 2) << "coloured pixel at " << x << ", " << y;
            ASSERT_LE(std::abs(p[1] - p[2]), 2) << "coloured pixel at " << x << ", " << y;
            // The position relative to the hot spot of the pixel's own frame: x = 69 gives 69 % 46
            // - 23 = 0. Only opaque pixels within 6 of it enter the average, so darker legs and
            // outlines do not pull it down.
            const int fx = x % 46 - 23;
            const int fy = y - 16;
            if (p[3] == 255 && fx * fx + fy * fy <= 6 * 6) {
                brightnessSum += p[0];
                ++bodyPixels;
            }
        }
    }
    // Stops here when no pixel was counted, as the average below divides by the count.
    ASSERT_GT(bodyPixels, 0);
    // A dark body would leave every tint murky; the core of the body is near white.
    EXPECT_GE(brightnessSum / bodyPixels, 0xC0);
}

TEST(CommittedArtLogo, IsLightSoThatItFadesCleanlyOverTheDarkPlayfield) {
    const Pixels logo = LoadPng(AssetPath("kelvarn.png"));
    ASSERT_TRUE(logo.Loaded());
    long lumaSum = 0;
    int solid = 0;
    for (int y = 0; y < logo.height; ++y) {
        for (int x = 0; x < logo.width; ++x) {
            const std::uint8_t* p = logo.At(x, y);
            if (p[3] == 255) {
                // The usual luma weights in thousandths. They add up to 1000, so white stays 255
                // and the sum needs no floating point.
                lumaSum += (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
                ++solid;
            }
        }
    }
    // More than a twelfth of the picture must be solid, that is over 62582 / 12 = 5215 pixels, so
    // that a few bright specks cannot pass for the logo.
    EXPECT_GT(solid, logo.width * logo.height / 12);
    ASSERT_GT(solid, 0);
    EXPECT_GE(lumaSum / solid, 190);
}

}  // namespace
