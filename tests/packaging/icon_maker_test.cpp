#include "tools/make_icons/icon_maker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/make_icons/icon_image.h"
#include "tools/make_icons/icon_svg.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = fs::temp_directory_path() / ("zemabugs_icons_" + std::to_string(stamp));
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Pixel access and the colour classes of the icon: the tile's teal and the bug's red-pink.
struct Icon {
    RgbaBytes picture;

    const unsigned char* At(int x, int y) const {
        return &picture.bytes[(static_cast<std::size_t>(y) * picture.width + x) * 4];
    }
    // The bug's lit parts; its dark outline is what sets the legs apart from the body.
    bool IsBug(int x, int y) const {
        const unsigned char* p = At(x, y);
        return p[3] > 200 && p[0] > 120 && p[0] > p[1] + 40;
    }
};

Icon Compose(int size, const IconStyle& style = IconStyle{}) {
    return Icon{ToRgbaBytes(ComposeIcon(size, style))};
}

// The number of separate runs of bug pixels on a row (a body with legs beside it makes three).
int BugRuns(const Icon& icon, int y) {
    int runs = 0;
    bool inside = false;
    for (int x = 0; x < icon.picture.width; ++x) {
        const bool bug = icon.IsBug(x, y);
        runs += bug && !inside ? 1 : 0;
        inside = bug;
    }
    return runs;
}

TEST(ComposeIcon, EverySizeShowsACentredBugWithItsLegsApartOnTheTile) {
    for (const int size : kIconSizes) {
        SCOPED_TRACE("size " + std::to_string(size));
        const Icon icon = Compose(size);
        ASSERT_EQ(icon.picture.width, size);
        ASSERT_EQ(icon.picture.height, size);
        if (size > 16) {
            EXPECT_EQ(icon.At(0, 0)[3], 0) << "corner must be rounded away";
            EXPECT_EQ(icon.At(size - 1, size - 1)[3], 0);
        }
        // The tile's teal shows below the bug, near the tile's bottom edge.
        const unsigned char* side = icon.At(size / 2, size * 95 / 100);
        EXPECT_EQ(side[3], 255);
        EXPECT_NEAR(side[0], 0x30, 3);
        EXPECT_NEAR(side[1], 0x40, 3);

        double sumX = 0;
        double count = 0;
        int top = size;
        int bottom = -1;
        int left = size;
        int right = -1;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (icon.IsBug(x, y)) {
                    sumX += x + 0.5;
                    count += 1;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        ASSERT_GT(count, 0);
        EXPECT_NEAR(sumX / count, size * 0.5, size * 0.03 + 0.5) << "the bug is symmetric";
        // Legs and feelers reach out over most of the tile at every size.
        EXPECT_GE(bottom + 1 - top, size * 0.7);
        EXPECT_GE(right + 1 - left, size * 0.6);
        // Beside the wing cases a row shows the body and a hind leg on each side, apart.
        int widest = 0;
        for (int y = size * 6 / 10; y < size * 9 / 10; ++y) {
            widest = std::max(widest, BugRuns(icon, y));
        }
        EXPECT_GE(widest, 3) << "legs must not merge into the body";
    }
}

// Each size is drawn on its own, not shrunk from a larger one: the 16-pixel icon is not the
// 32-pixel icon halved, and the small ones drop the eye glints that only large icons show.
TEST(ComposeIcon, SmallSizesAreSimplifiedNotScaledDown) {
    EXPECT_EQ(DetailForSize(16), IconDetail::Tiny);
    EXPECT_EQ(DetailForSize(24), IconDetail::Small);
    EXPECT_EQ(DetailForSize(32), IconDetail::Small);
    EXPECT_EQ(DetailForSize(48), IconDetail::Full);
    EXPECT_LT(DrawIcon(IconDetail::Tiny, IconStyle{}).size(),
              DrawIcon(IconDetail::Small, IconStyle{}).size());
    EXPECT_LT(DrawIcon(IconDetail::Small, IconStyle{}).size(),
              DrawIcon(IconDetail::Full, IconStyle{}).size());
    // No white glint on a small icon; one in each eye of a large one.
    auto hasWhite = [](const std::vector<IconShape>& shapes) {
        return std::any_of(shapes.begin(), shapes.end(),
                           [](const IconShape& s) { return s.rgb == 0xFFFFFF; });
    };
    EXPECT_FALSE(hasWhite(DrawIcon(IconDetail::Small, IconStyle{})));
    EXPECT_TRUE(hasWhite(DrawIcon(IconDetail::Full, IconStyle{})));
}

TEST(ComposeIcon, FollowsTheChosenTint) {
    IconStyle green;
    green.tint = 0xFF70B030;
    const Icon icon = Compose(64, green);
    // Just below the wing seam's end, on the wing case.
    const unsigned char* wing = icon.At(38, 40);
    EXPECT_GT(wing[1], wing[0]);
    EXPECT_GT(wing[1], wing[2]);
    EXPECT_GT(wing[1], 0x60);
}

TEST(IconSvg, DescribesTheSameShapesAsScalableXml) {
    const std::vector<IconShape> shapes = DrawIcon(IconDetail::Full, IconStyle{});
    const std::string svg = IconSvg(shapes);
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
    std::size_t elements = 0;
    for (const char* tag : {"<rect ", "<ellipse ", "<polyline "}) {
        for (auto at = svg.find(tag); at != std::string::npos; at = svg.find(tag, at + 1)) {
            ++elements;
        }
    }
    EXPECT_EQ(elements, shapes.size());
    EXPECT_NE(svg.find("fill=\"#304040\""), std::string::npos) << "the tile";
    EXPECT_NE(svg.find("stroke-linecap=\"round\""), std::string::npos);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST(MakeIconSet, WritesEveryHicolorSizeAndTheSvg) {
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(MakeIconSet((folder.path() / "hicolor").string(), IconStyle{}, error)) << error;
    for (const int size : kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const fs::path file = folder.path() / "hicolor" / name / "apps" / "zemabugs.png";
        RgbaBytes icon;
        ASSERT_TRUE(LoadPng(file.string(), icon, error)) << error;
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
    }
    std::ifstream svg(folder.path() / "hicolor" / "scalable" / "apps" / "zemabugs.svg");
    const std::string text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, IconSvg(DrawIcon(IconDetail::Full, IconStyle{})));
}

TEST(MakeIconSet, ExplainsWhatWentWrong) {
    TempFolder folder;
    const fs::path blocked = folder.path() / "blocked";
    std::ofstream(blocked) << "a file where the output folder should go";
    std::string error;
    EXPECT_FALSE(MakeIconSet(blocked.string(), IconStyle{}, error));
    EXPECT_NE(error.find("blocked"), std::string::npos) << error;
}

}  // namespace
