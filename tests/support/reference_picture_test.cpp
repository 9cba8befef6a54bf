// The comparison every picture test relies on: a frame that drifts past the tolerance must
// fail, one within it must pass, and a missing or differently sized reference must never pass.
#include "tests/support/reference_picture.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 8;
constexpr int kHeight = 4;

using Pixels = std::vector<std::uint8_t>;

// A grey gradient, opaque, so that every channel of every pixel has room both ways.
Pixels Reference() {
    Pixels rgba(kWidth * kHeight * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        // The index moves four bytes a pixel, so the greys run from 60 to 60 + 124 = 184 and the
        // changes below stay clear of 0 and 255 in the colour channels.
        const auto grey = static_cast<std::uint8_t>(60 + i);
        rgba[i] = rgba[i + 1] = rgba[i + 2] = grey;
        rgba[i + 3] = 255;
    }
    return rgba;
}

// One change to the reference frame and whether it must pass. The name becomes part of a folder
// name and of the test's name, so it may hold only letters, digits and underscores.
struct PictureCase {
    const char* name;
    std::function<void(Pixels&)> change;
    PictureTolerance tolerance;
    bool passes;
};

class ReferencePicture : public ::testing::TestWithParam<PictureCase> {
  protected:
    void SetUp() override {
        // The process id and the case name together keep runs at the same time out of each other's
        // folder.
        folder_ = fs::temp_directory_path() /
                  ("zema_reference_picture_" + std::to_string(::getpid()) + "_" + GetParam().name);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path Write(const std::string& name, const Pixels& rgba, int width = kWidth) {
        const fs::path path = folder_ / name;
        // The height follows from the number of bytes: 128 / 4 / 8 gives 4 rows, and the halved
        // buffer of the last case gives 2.
        const int height = static_cast<int>(rgba.size() / 4) / width;
        EXPECT_NE(stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4), 0);
        return path;
    }

    // How many failures the comparison reports, caught instead of failing this test.
    static int FailuresOf(const fs::path& actual, const fs::path& reference,
                          const PictureTolerance& tolerance) {
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter catcher(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &results);
            // The call must stay inside the catcher's scope, as failures are caught only while the
            // catcher lives. A fatal failure returns from the comparison alone, so the count below
            // is still reached.
            ExpectLooksLikeReference(actual, reference, tolerance,
                                     "zema_reference_picture_test.png");
        }
        return results.size();
    }

    fs::path folder_;
};

TEST_P(ReferencePicture, PassesOnlyWithinTheTolerance) {
    // With a rewrite asked for, the comparison would copy the frame over the reference and skip,
    // and the count would say nothing about tolerance.
    if (std::getenv("ZEMA_UPDATE_REFERENCE") != nullptr) {
        GTEST_SKIP() << "references are being rewritten";
    }
    const PictureCase& c = GetParam();
    const fs::path reference = Write("reference.png", Reference());
    Pixels frame = Reference();
    c.change(frame);
    const fs::path actual = Write("actual.png", frame);
    // Only whether there was a failure matters, not how many.
    EXPECT_EQ(FailuresOf(actual, reference, c.tolerance) == 0, c.passes);
}

// Adds to one channel and cuts the sum to a byte, so it would wrap past 0 or 255. Lowering an
// opaque alpha by 200 leaves 55.
void Nudge(Pixels& rgba, std::size_t pixel, std::size_t channel, int by) {
    rgba[pixel * 4 + channel] = static_cast<std::uint8_t>(rgba[pixel * 4 + channel] + by);
}

// The cases sit on both sides of each limit. Pixel 3 has grey 72: 80 is 8 away and passes, 81 is 9
// away and fails, and 63 fails the same way downwards. The halved picture has a tolerance that
// would accept any colours, so only the check of the sizes can refuse it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReferencePicture,
    ::testing::Values(
        PictureCase{"same", [](Pixels&) {}, {8, 0}, true},
        PictureCase{"within_the_channel_step", [](Pixels& p) { Nudge(p, 3, 1, 8); }, {8, 0}, true},
        PictureCase{"one_step_past_it", [](Pixels& p) { Nudge(p, 3, 1, 9); }, {8, 0}, false},
        PictureCase{"darker_past_it", [](Pixels& p) { Nudge(p, 3, 2, -9); }, {8, 0}, false},
        // The last pixel too: a comparison that stops short would miss it.
        PictureCase{
            "last_pixel", [](Pixels& p) { Nudge(p, kWidth * kHeight - 1, 0, 40); }, {8, 0}, false},
        PictureCase{"alpha_alone", [](Pixels& p) { Nudge(p, 5, 3, -200); }, {8, 0}, true},
        // Two channels of one pixel are one differing pixel.
        PictureCase{"one_pixel_accepted",
                    [](Pixels& p) {
                        // Both channels are past the limit of 8, yet the count is 1, which the
                        // tolerance of one pixel accepts.
                        Nudge(p, 3, 0, 30);
                        Nudge(p, 3, 1, 30);
                    },
                    {8, 1},
                    true},
        PictureCase{"two_pixels_of_one_accepted",
                    [](Pixels& p) {
                        // The same channel in two neighbouring pixels counts 2, one more than
                        // accepted.
                        Nudge(p, 3, 0, 30);
                        Nudge(p, 4, 0, 30);
                    },
                    {8, 1},
                    false},
        // The same bytes laid out at another size are another picture.
        PictureCase{"other_size", [](Pixels& p) { p.resize(p.size() / 2); }, {255, 1000}, false}),
    [](const ::testing::TestParamInfo<PictureCase>& param) { return param.param.name; });

TEST(ReferencePictureMissing, NeverPasses) {
    if (std::getenv("ZEMA_UPDATE_REFERENCE") != nullptr) {
        GTEST_SKIP() << "references are being rewritten";
    }
    // No file of this name is expected in the temporary folder.
    const fs::path nowhere = fs::temp_directory_path() / "zema_no_such_reference.png";
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter catcher(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // The tolerance is wide enough to forgive any difference in colour, so the failure has to
        // come from a picture that cannot be read.
        ExpectLooksLikeReference(nowhere, nowhere, PictureTolerance{255, 1000}, "unused.png");
    }
    EXPECT_GT(results.size(), 0);
}

}  // namespace
