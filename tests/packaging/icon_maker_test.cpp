#include "tools/make_icons/icon_maker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/make_icons/icon_art.h"
#include "tools/make_icons/icon_image.h"

namespace fs = std::filesystem;

namespace {

// A light grey oval bug off the frame's centre in frame 0 of an eight-frame strip, as the
// game's art is drawn: grey, so that the tint gives it its colour.
RgbaBytes BugStrip(bool withBug = true) {
    RgbaBytes strip{368, 46, std::vector<unsigned char>(368u * 46u * 4u, 0)};
    if (!withBug) {
        return strip;
    }
    for (int y = 0; y < 46; ++y) {
        for (int x = 0; x < 46; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - 18.0f) / 9.0f;
            const float dy = (static_cast<float>(y) + 0.5f - 25.0f) / 15.0f;
            if (dx * dx + dy * dy <= 1.0f) {
                unsigned char* p = &strip.bytes[(static_cast<std::size_t>(y) * 368 + x) * 4];
                p[0] = p[1] = p[2] = 0xD0;
                p[3] = 0xFF;
            }
        }
    }
    return strip;
}

IconImage TintedFrame(const RgbaBytes& strip, std::uint32_t tint) {
    RgbaBytes frame;
    std::string error;
    EXPECT_TRUE(ExtractFrame(strip, 0, frame, error)) << error;
    Tint(frame, tint);
    return FromRgbaBytes(frame);
}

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

void WritePng(const fs::path& path, const RgbaBytes& picture) {
    std::string error;
    ASSERT_TRUE(SavePng(path.string(), picture, error)) << error;
}

TEST(ComposeIcon, CentresTheTintedBugOnTheTileAtEverySize) {
    const IconImage bug = TintedFrame(BugStrip(), 0xFFF03070);
    for (const int size : kIconSizes) {
        SCOPED_TRACE("size " + std::to_string(size));
        const RgbaBytes icon = ToRgbaBytes(ComposeIcon(bug, size, IconStyle{}));
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        auto at = [&](int x, int y) {
            return &icon.bytes[(static_cast<std::size_t>(y) * size + x) * 4];
        };
        EXPECT_EQ(at(0, 0)[3], 0) << "corner must be rounded away";
        EXPECT_EQ(at(size - 1, size - 1)[3], 0);
        // The tile shows its own teal beside the bug, halfway down the left edge.
        const unsigned char* side = at(size / 16 + 1, size / 2);
        EXPECT_EQ(side[3], 255);
        EXPECT_NEAR(side[0], 0x30, 2);
        EXPECT_NEAR(side[1], 0x40, 2);

        // The bug's pixels are the red-pink ones (teal has less red than green); the art's
        // bug sits off its frame's centre, the icon's must not.
        double sumX = 0;
        double sumY = 0;
        double count = 0;
        int top = size;
        int bottom = -1;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const unsigned char* p = at(x, y);
                if (p[3] == 255 && p[0] > p[1] + 60) {
                    sumX += x + 0.5;
                    sumY += y + 0.5;
                    count += 1;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        ASSERT_GT(count, 0);
        EXPECT_NEAR(sumX / count, size * 0.5, size * 0.05 + 0.5);
        EXPECT_NEAR(sumY / count, size * 0.5, size * 0.05 + 0.5);
        // The oval is 30 pixels long: it fills about three quarters of the icon.
        EXPECT_NEAR(bottom + 1 - top, size * double{IconStyle{}.bugExtent}, size * 0.08 + 1.5);
    }
}

TEST(ComposeIcon, FollowsTheChosenTint) {
    IconStyle green;
    green.tint = 0xFF70B030;
    const IconImage bug = TintedFrame(BugStrip(), green.tint);
    const RgbaBytes icon = ToRgbaBytes(ComposeIcon(bug, 64, green));
    const unsigned char* middle = &icon.bytes[(32u * 64u + 32u) * 4];
    EXPECT_GT(middle[1], middle[0]);
    EXPECT_GT(middle[1], middle[2]);
    EXPECT_GT(middle[1], 0x80);
}

TEST(ComposeIcon, AnEmptyFrameGivesTheBareTile) {
    const IconImage empty = TintedFrame(BugStrip(false), 0xFFF03070);
    const IconImage icon = ComposeIcon(empty, 32, IconStyle{});
    const IconImage tile = RoundedTile(32, 1, 30.0f * 0.2f, IconStyle{}.tileRgb);
    EXPECT_EQ(ToRgbaBytes(icon).bytes, ToRgbaBytes(tile).bytes);
}

TEST(MakeIconSet, WritesEveryHicolorSize) {
    TempFolder folder;
    WritePng(folder.path() / "bug.png", BugStrip());
    std::string error;
    ASSERT_TRUE(MakeIconSet((folder.path() / "bug.png").string(),
                            (folder.path() / "hicolor").string(), IconStyle{}, error))
        << error;
    for (const int size : kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const fs::path file = folder.path() / "hicolor" / name / "apps" / "zemabugs.png";
        RgbaBytes icon;
        ASSERT_TRUE(LoadPng(file.string(), icon, error)) << error;
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
    }
}

TEST(MakeIconSet, ExplainsWhatWentWrong) {
    TempFolder folder;
    const fs::path good = folder.path() / "bug.png";
    WritePng(good, BugStrip());
    const fs::path clear = folder.path() / "clear.png";
    WritePng(clear, BugStrip(false));
    const fs::path tall = folder.path() / "tall.png";
    WritePng(tall, RgbaBytes{20, 46, std::vector<unsigned char>(20u * 46u * 4u, 255)});
    const fs::path text = folder.path() / "text.png";
    std::ofstream(text) << "not a picture";
    const fs::path blocked = folder.path() / "blocked";
    std::ofstream(blocked) << "a file where the output folder should go";

    struct Case {
        const char* what;
        fs::path input;
        fs::path output;
        std::string mention;
    };
    const Case cases[] = {
        {"missing art", folder.path() / "none.png", folder.path() / "out", "none.png"},
        {"not a PNG", text, folder.path() / "out", "text.png"},
        {"no whole frame", tall, folder.path() / "out", "no frame 0"},
        {"transparent frame", clear, folder.path() / "out", "transparent"},
        {"output is a file", good, blocked, "blocked"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(MakeIconSet(c.input.string(), c.output.string(), IconStyle{}, error))
            << c.what;
        EXPECT_NE(error.find(c.mention), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
